#pragma once
// What a bike's owner sends at every serialisation tick, in this order: the three inputs, the
// crash state, the world pose, the velocity and the two wheels' local rotations. A receiving
// copy keeps it as the remote bike's target state with its local time of receipt.
//
// The state stream carries it in ENCODED_SIZE bytes (27: under 0.4 KB/s per player at 10 Hz
// with the transport's framing), as bit fields from the lowest bit of the first byte up: the
// format (2 bits), the crash state (1), the inputs in 8 bits each (steps of 1/127), the position
// across and up the road in 16 signed bits each (steps of 1/128 unit, to 256 units) and along it
// in 24 (steps of 1/64, to 131 km), each rotation as its three smallest components in 10 bits
// (about 0.1 degree), the velocity in steps of 1/32 unit/s in 13 signed bits along the ground
// (to 128 units/s) and 11 up (to 32 units/s). Beyond their ranges values are clamped.
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace Korvane {

struct BikeNetworkState {
    float accelBack = 0;    ///< -1 to 1
    float steerAmount = 0;  ///< -1 (left) to 1 (right)
    float accelFwd = 0;     ///< -1 to 1
    bool crash = false;
    platform::Vector3 position;
    platform::Quaternion rotation;
    platform::Vector3 velocity;  ///< units/s
    platform::Quaternion frontWheelRotation;
    platform::Quaternion rearWheelRotation;

    static constexpr size_t ENCODED_SIZE = 27;
    static constexpr uint8_t FORMAT = 2;         ///< in the lowest two bits of the first byte
    static constexpr float MAX_SPEED = 127.96f;  ///< units/s along x and z; clamped
    static constexpr float MAX_VERTICAL_SPEED = 31.96f;  ///< units/s along y; clamped

    std::array<uint8_t, ENCODED_SIZE> Encode() const;
    /// Empty for bytes of another size or format, or with a position that is not finite:
    /// they come from another client and must not reach the physics.
    static std::optional<BikeNetworkState> Decode(std::span<const uint8_t> bytes);
};

}  // namespace Korvane
