#include "network/BikeNetworkState.h"

#include "platform/rooms/StateReader.h"
#include "platform/rooms/StateWriter.h"

#include <algorithm>
#include <vector>

namespace Korvane {
namespace {
constexpr uint8_t CRASH_BIT = 0x01;
}  // namespace

std::array<uint8_t, BikeNetworkState::ENCODED_SIZE> BikeNetworkState::Encode() const {
    std::vector<uint8_t> bytes;
    bytes.reserve(ENCODED_SIZE);
    platform::StateWriter w(bytes);
    w.U8(static_cast<uint8_t>(FORMAT << 4) | (crash ? CRASH_BIT : 0));
    w.Unit(accelBack);
    w.Unit(steerAmount);
    w.Unit(accelFwd);
    w.Position(position);
    w.Rotation(rotation);
    w.Velocity(velocity);
    w.Rotation(frontWheelRotation);
    w.Rotation(rearWheelRotation);
    std::array<uint8_t, ENCODED_SIZE> out{};
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return out;
}

std::optional<BikeNetworkState> BikeNetworkState::Decode(std::span<const uint8_t> bytes) {
    if (bytes.size() != ENCODED_SIZE || (bytes[0] >> 4) != FORMAT) return std::nullopt;
    platform::StateReader r(bytes);
    BikeNetworkState s;
    s.crash = (r.U8() & CRASH_BIT) != 0;
    s.accelBack = r.Unit();
    s.steerAmount = r.Unit();
    s.accelFwd = r.Unit();
    s.position = r.Position();
    s.rotation = r.Rotation();
    s.velocity = r.Velocity();
    s.frontWheelRotation = r.Rotation();
    s.rearWheelRotation = r.Rotation();
    if (!r.Done()) return std::nullopt;
    return s;
}

}  // namespace Korvane
