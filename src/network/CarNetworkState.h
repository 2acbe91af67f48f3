#pragma once
// What a car's owner sends at every serialisation tick: its inputs (for the replica's wheels and
// lights) and its body's pose and velocity.
//
// The state stream carries it in ENCODED_SIZE bytes (25: about 0.37 KB/s per player at 10 Hz with
// the transport's framing): one byte of format and flags (brake, handbrake), throttle and
// steering in one signed byte each (1/127), the position as three 32-bit floats, the rotation as
// its three smallest components in 10 bits, the velocity in three 16-bit steps of 1/64 unit/s.
// All little-endian.
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/rooms/StateWriter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace Korvane {

struct CarNetworkState {
    float throttle = 0;  ///< -1 (reverse) to 1
    float steer = 0;     ///< -1 (left) to 1 (right)
    bool braking = false;
    bool handbrake = false;
    platform::Vector3 position;
    platform::Quaternion rotation;
    platform::Vector3 velocity;  ///< units/s

    static constexpr size_t ENCODED_SIZE = 25;
    static constexpr uint8_t FORMAT = 2;  ///< in the high nibble of the first byte
    static constexpr float MAX_SPEED = platform::StateWriter::MAX_SPEED;  ///< per axis; clamped

    std::array<uint8_t, ENCODED_SIZE> Encode() const;
    /// Empty for bytes of another size or format, or with a position that is not finite.
    static std::optional<CarNetworkState> Decode(std::span<const uint8_t> bytes);
};

}  // namespace Korvane
