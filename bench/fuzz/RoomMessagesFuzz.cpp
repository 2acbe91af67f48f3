// libFuzzer target: a frame from the room service, and any msgpack the reader meets, must decode
// to a message, to nothing or to a MsgpackError, never crash, hang or throw anything else; a
// value that decodes must encode to bytes that decode to the same bytes again; and a vehicle's
// state frame from another client decodes to a finite pose or to nothing.
#include "platform/rooms/MsgpackReader.h"
#include "platform/rooms/RoomCodec.h"
#include "platform/rooms/VehicleNetworkView.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace {

using namespace platform;
using namespace platform::rooms;

void DecodeFrame(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return;
    try {
        switch (bytes[0]) {
            case frame::JOIN_ROOM:
                static_cast<void>(DecodeJoinRoom(bytes));
                break;
            case frame::ERROR:
                static_cast<void>(DecodeErrorFrame(bytes));
                break;
            default:
                static_cast<void>(DecodeRoomData(bytes, 1000.0));
                break;
        }
    } catch (const MsgpackError&) {
    }
}

void CheckValues(std::span<const uint8_t> bytes) {
    MsgpackReader reader(bytes);
    try {
        while (!reader.AtEnd()) {
            const size_t before = reader.Position();
            const RoomValue value = reader.Value();
            if (reader.Position() <= before) __builtin_trap();
            const std::vector<uint8_t> once = EncodeValue(value);
            MsgpackReader again(once);
            const std::vector<uint8_t> twice = EncodeValue(again.Value());
            if (!again.AtEnd() || once != twice) __builtin_trap();
        }
    } catch (const MsgpackError&) {
    }
    MsgpackReader skipper(bytes);
    try {
        while (!skipper.AtEnd())
            skipper.Skip();
    } catch (const MsgpackError&) {
    }
    MsgpackReader maps(bytes);
    try {
        static_cast<void>(maps.PropertyMap());
    } catch (const MsgpackError&) {
    }
}

void CheckPose(std::span<const uint8_t> bytes) {
    const auto pose = VehicleNetworkView::DecodePose(bytes);
    if (!pose) return;
    const Vector3& p = pose->position;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    DecodeFrame(bytes);
    CheckValues(bytes);
    CheckPose(bytes);
    return 0;
}
