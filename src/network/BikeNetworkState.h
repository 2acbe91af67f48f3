#pragma once
// What a bike's owner sends at every serialisation tick, in this order: the three inputs, the
// crash state, the world pose, the velocity and the two wheels' local rotations. A receiving
// copy keeps it as the remote bike's target state with its local time of receipt.
//
// The state stream carries it in ENCODED_SIZE bytes (34: about 0.46 KB/s per player at 10 Hz
// with the transport's framing): one byte of format and flags, the inputs in one signed byte
// each (1/127), the position as three 32-bit floats (exact over any road length), each
// rotation as its three smallest components in 10 bits (about 0.1 degree), the velocity in
// three 16-bit steps of 1/64 unit/s (to 512 units/s). All little-endian.
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/rooms/StateWriter.h"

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

    static constexpr size_t ENCODED_SIZE = 34;
    static constexpr uint8_t FORMAT = 1;  ///< in the high nibble of the first byte
    static constexpr float MAX_SPEED =
        platform::StateWriter::MAX_SPEED;  ///< units/s per axis; clamped

    std::array<uint8_t, ENCODED_SIZE> Encode() const;
    /// Empty for bytes of another size or format, or with a position that is not finite:
    /// they come from another client and must not reach the physics.
    static std::optional<BikeNetworkState> Decode(std::span<const uint8_t> bytes);
};

}  // namespace Korvane
