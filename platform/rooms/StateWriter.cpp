/*
 * Appends values to the caller's byte vector, the wider ones as runs of U8 calls, low byte first.
 * The static pack functions bring a value into the range its integer can hold before rounding it.
 * No type or length is written, so StateReader has to read the same fields in the same order.
 */
#include "platform/rooms/StateWriter.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace platform {
namespace {
constexpr float INV_SQRT2 = 0.70710678f;
}

void StateWriter::U16(uint16_t v) {
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
}

void StateWriter::U32(uint32_t v) {
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
}

void StateWriter::Float(float v) {
    U32(std::bit_cast<uint32_t>(v));
}

void StateWriter::Position(Vector3 v) {
    Float(v.x);
    Float(v.y);
    Float(v.z);
}

void StateWriter::Unit(float v) {
    U8(PackUnit(v));
}

void StateWriter::Velocity(Vector3 v) {
    U16(PackSpeed(v.x));
    U16(PackSpeed(v.y));
    U16(PackSpeed(v.z));
}

void StateWriter::Rotation(Quaternion q) {
    U32(PackRotation(q));
}

uint8_t StateWriter::PackUnit(float v) {
    const float clamped = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    // Goes through int8_t so that negatives become two's complement: -1 gives -127, stored as
    // 0x81.
    return static_cast<uint8_t>(static_cast<int8_t>(std::lround(clamped * 127)));
}

uint16_t StateWriter::PackSpeed(float v) {
    const float clamped = std::isfinite(v) ? std::clamp(v, -MAX_SPEED, MAX_SPEED) : 0.0f;
    // MAX_SPEED scales to 32766.7 and rounds to 32767, the int16_t limit; 512 units/s would
    // already overflow.
    return static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * SPEED_STEP)));
}

// The largest component is left out (its index in the top two bits) and rebuilt from the
// others, which then lie within +-1/sqrt(2).
uint32_t StateWriter::PackRotation(Quaternion q) {
    float c[4] = {q.x, q.y, q.z, q.w};
    float length = 0;
    for (float v : c)
        length += v * v;
    length = std::sqrt(length);
    if (!std::isfinite(length) || length < 1e-6f)  // the identity: w largest, the rest zero
        return (3u << 30) | (ROTATION_STEPS << 20) | (ROTATION_STEPS << 10) | ROTATION_STEPS;
    int largest = 0;
    for (int i = 0; i < 4; ++i) {
        c[i] /= length;
        if (std::fabs(c[i]) > std::fabs(c[largest])) largest = i;
    }
    // The reader rebuilds the left-out component as a positive root, so a negative one flips the
    // other three.
    const float sign = c[largest] < 0 ? -1.0f : 1.0f;  // q and -q are the same rotation
    uint32_t bits = static_cast<uint32_t>(largest) << 30;
    int shift = 20;
    for (int i = 0; i < 4; ++i) {
        if (i == largest) continue;
        const float v = std::clamp(c[i] * sign / INV_SQRT2, -1.0f, 1.0f);
        // A component of 0.5 scales to 0.707, rounds to 361 and is stored as 872; the maximum,
        // 1022, fits ten bits.
        bits |= static_cast<uint32_t>(std::lround(v * ROTATION_STEPS) + ROTATION_STEPS) << shift;
        shift -= 10;
    }
    return bits;
}

}  // namespace platform
