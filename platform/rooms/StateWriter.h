#pragma once
// Writes a compact state frame, little-endian: whole bytes, 32-bit floats, inputs in one signed
// byte (steps of 1/127), speeds in 16-bit steps of 1/64 unit/s, rotations as their three
// smallest components in 10 bits each (about 0.1 degree).
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

#include <cstdint>
#include <vector>

namespace platform {

class StateWriter {
public:
    static constexpr float SPEED_STEP = 64;      ///< steps per unit/s
    static constexpr float MAX_SPEED = 511.98f;  ///< units/s; beyond it a speed is clamped
    static constexpr int ROTATION_STEPS = 511;   ///< per 1/sqrt(2), each side of zero

    explicit StateWriter(std::vector<uint8_t>& out) : out(out) {}

    void U8(uint8_t v) { out.push_back(v); }
    void U16(uint16_t v);
    void U32(uint32_t v);
    void Float(float v);
    /// Three floats: exact over any road length.
    void Position(Vector3 v);
    /// -1 to 1 in one byte; a value that is not finite is written as 0.
    void Unit(float v);
    /// Three 16-bit speeds.
    void Velocity(Vector3 v);
    /// 32 bits: the index of the largest component, then the other three.
    void Rotation(Quaternion q);

    static uint8_t PackUnit(float v);
    static uint16_t PackSpeed(float v);
    static uint32_t PackRotation(Quaternion q);

private:
    std::vector<uint8_t>& out;
};

}  // namespace platform
