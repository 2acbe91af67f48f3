/*
 * Converts a car's state to and from its fixed-size byte record through the platform's StateWriter
 * and StateReader. Both read and write strictly in sequence, so a field added or moved in Encode
 * needs the same change in Decode.
 */
#include "network/CarNetworkState.h"

#include "platform/rooms/StateReader.h"

#include <algorithm>
#include <vector>

namespace Korvane {
namespace {
constexpr uint8_t BRAKE_BIT = 0x01;
constexpr uint8_t HANDBRAKE_BIT = 0x02;
}  // namespace

std::array<uint8_t, CarNetworkState::ENCODED_SIZE> CarNetworkState::Encode() const {
    std::vector<uint8_t> bytes;
    bytes.reserve(ENCODED_SIZE);
    platform::StateWriter w(bytes);
    // Format 2 with both brakes on gives 0x23: the format above, the flags in the low nibble.
    w.U8(static_cast<uint8_t>(FORMAT << 4) | (braking ? BRAKE_BIT : 0) |
         (handbrake ? HANDBRAKE_BIT : 0));
    w.Unit(throttle);
    w.Unit(steer);
    w.Position(position);
    w.Rotation(rotation);
    w.Velocity(velocity);
    std::array<uint8_t, ENCODED_SIZE> out{};
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return out;
}

std::optional<CarNetworkState> CarNetworkState::Decode(std::span<const uint8_t> bytes) {
    // The size test comes first, so bytes[0] exists when the format is read.
    if (bytes.size() != ENCODED_SIZE || (bytes[0] >> 4) != FORMAT) return std::nullopt;
    platform::StateReader r(bytes);
    CarNetworkState s;
    const uint8_t flags = r.U8();
    s.braking = (flags & BRAKE_BIT) != 0;
    s.handbrake = (flags & HANDBRAKE_BIT) != 0;
    s.throttle = r.Unit();
    s.steer = r.Unit();
    s.position = r.Position();
    s.rotation = r.Rotation();
    s.velocity = r.Velocity();
    if (!r.Done()) return std::nullopt;
    return s;
}

}  // namespace Korvane
