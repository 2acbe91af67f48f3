/*
 * Decodes the fields of a state frame in sequence, low byte first. Wider reads go through U8,
 * whose bounds check clears a flag that no later read sets again, so a caller can read a whole
 * record and test it once at the end. The static functions undo StateWriter's packing.
 */
#include "platform/rooms/StateReader.h"

#include "platform/rooms/StateWriter.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace platform {
namespace {
constexpr float INV_SQRT2 = 0.70710678f;
}

uint8_t StateReader::U8() {
    if (at >= in.size()) {
        ok = false;
        return 0;
    }
    return in[at++];
}

uint16_t StateReader::U16() {
    // Read in its own statement because the operands of | have no fixed evaluation order.
    const uint16_t low = U8();
    return static_cast<uint16_t>(low | (U8() << 8));
}

uint32_t StateReader::U32() {
    const uint32_t low = U16();
    return low | (uint32_t{U16()} << 16);
}

float StateReader::Float() {
    return std::bit_cast<float>(U32());
}

Vector3 StateReader::Position() {
    const float x = Float();
    const float y = Float();
    const Vector3 v{x, y, Float()};
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) ok = false;
    return ok ? v : Vector3{};
}

float StateReader::Unit() {
    return UnpackUnit(U8());
}

Vector3 StateReader::Velocity() {
    const float x = UnpackSpeed(U16());
    const float y = UnpackSpeed(U16());
    return {x, y, UnpackSpeed(U16())};
}

Quaternion StateReader::Rotation() {
    return UnpackRotation(U32());
}

float StateReader::UnpackUnit(uint8_t b) {
    // The byte -128, which PackUnit never writes, would give -1.008 without the lower bound.
    return std::max(-1.0f, static_cast<float>(static_cast<int8_t>(b)) / 127);
}

float StateReader::UnpackSpeed(uint16_t v) {
    return static_cast<float>(static_cast<int16_t>(v)) / StateWriter::SPEED_STEP;
}

Quaternion StateReader::UnpackRotation(uint32_t bits) {
    constexpr int steps = StateWriter::ROTATION_STEPS;
    const int largest = static_cast<int>(bits >> 30);
    float c[4] = {};
    float sum = 0;
    int shift = 20;
    for (int i = 0; i < 4; ++i) {
        if (i == largest) continue;
        // Steps run from -511 to 512, hence the clamp below.
        const int step = static_cast<int>((bits >> shift) & 0x3FF) - steps;
        c[i] = std::clamp(static_cast<float>(step) / steps, -1.0f, 1.0f) * INV_SQRT2;
        sum += c[i] * c[i];
        shift -= 10;
    }
    // Three fields at full scale sum to 1.5, and the root of a negative number would be NaN.
    c[largest] = std::sqrt(std::max(0.0f, 1.0f - sum));
    return {c[0], c[1], c[2], c[3]};
}

}  // namespace platform
