/*
 * Packs a bike's state into a fixed-size record and unpacks it again. Encode and Decode walk the
 * fields in the same order through Writer and Reader, which hold nothing but a running byte
 * position, so a field moved or resized on one side must change on the other too. Position travels
 * bit for bit, while inputs, velocity and rotations are rounded to steps. Non-finite inputs,
 * speeds and rotations are packed as neutral values; a non-finite position is refused on decoding.
 */
#include "network/BikeNetworkState.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Korvane {
namespace {

constexpr float INV_SQRT2 = 0.70710678f;
// A scaled component of -1 to 1 becomes a step of -511 to 511 and is stored with 511 added, as 0
// to 1022. That fits 10 bits and keeps zero exact.
constexpr int QUAT_STEPS = 511;   ///< 10 bits around zero
constexpr float SPEED_STEP = 64;  ///< steps per unit/s
constexpr uint8_t CRASH_BIT = 0x01;

// Appends little-endian values without checking the end, so the span must hold all that is
// written. Encode writes 1 + 3 + 12 + 4 + 6 + 8 = 34 bytes, exactly ENCODED_SIZE.
class Writer {
public:
    explicit Writer(std::span<uint8_t> out) : out(out) {}
    void U8(uint8_t v) { out[at++] = v; }
    void U16(uint16_t v) {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }

private:
    std::span<uint8_t> out;
    size_t at = 0;
};

// Mirror of Writer, equally without an end check; Decode compares the size before it makes one.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> in) : in(in) {}
    uint8_t U8() { return in[at++]; }
    uint16_t U16() {
        // The low byte gets its own statement because the operands of | have no fixed order of
        // evaluation, and two reads in one expression could swap the bytes.
        const uint16_t low = U8();
        return static_cast<uint16_t>(low | (U8() << 8));
    }
    uint32_t U32() {
        const uint32_t low = U16();
        return low | (uint32_t{U16()} << 16);
    }

private:
    std::span<const uint8_t> in;
    size_t at = 0;
};

// An input of 0.5 gives 63.5, which lround takes to 64, and it comes back as 64/127, about 0.504.
// NaN and infinity become 0.
uint8_t PackUnit(float v) {
    const float clamped = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    return static_cast<uint8_t>(static_cast<int8_t>(std::lround(clamped * 127)));
}

// PackUnit stops at -127, but a received byte can hold -128, which would give about -1.008 without
// the lower limit.
float UnpackUnit(uint8_t b) {
    return std::max(-1.0f, static_cast<float>(static_cast<int8_t>(b)) / 127);
}

// MAX_SPEED * 64 is 32766.72, which rounds to 32767, the top of int16_t; a higher limit or a finer
// step would no longer fit. A speed of 10.5 is sent as 672 and comes back exactly.
uint16_t PackSpeed(float v) {
    const float clamped =
        std::isfinite(v) ? std::clamp(v, -BikeNetworkState::MAX_SPEED, BikeNetworkState::MAX_SPEED)
                         : 0.0f;
    return static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * SPEED_STEP)));
}

float UnpackSpeed(uint16_t v) {
    return static_cast<float>(static_cast<int16_t>(v)) / SPEED_STEP;
}

// The largest component is left out (its index in the top two bits) and rebuilt from the
// others, which then lie within +-1/sqrt(2).
uint32_t PackRotation(platform::Quaternion q) {
    float c[4] = {q.x, q.y, q.z, q.w};
    float length = 0;
    for (float v : c)
        length += v * v;
    length = std::sqrt(length);
    if (!std::isfinite(length) || length < 1e-6f)  // the identity: w largest, the rest zero
        return (3u << 30) | (QUAT_STEPS << 20) | (QUAT_STEPS << 10) | QUAT_STEPS;
    int largest = 0;
    for (int i = 0; i < 4; ++i) {
        c[i] /= length;
        if (std::fabs(c[i]) > std::fabs(c[largest])) largest = i;
    }
    // The left-out component is made non-negative here, because its sign is not sent and
    // UnpackRotation rebuilds it as a positive root.
    const float sign = c[largest] < 0 ? -1.0f : 1.0f;  // q and -q are the same rotation
    uint32_t bits = static_cast<uint32_t>(largest) << 30;
    int shift = 20;
    for (int i = 0; i < 4; ++i) {
        if (i == largest) continue;
        const float v = std::clamp(c[i] * sign / INV_SQRT2, -1.0f, 1.0f);
        // A component of 0.5 is scaled to about 0.707, which is step 361, stored as 872. Unpacking
        // gives 361/511 * 0.7071, about 0.4995.
        bits |= static_cast<uint32_t>(std::lround(v * QUAT_STEPS) + QUAT_STEPS) << shift;
        shift -= 10;
    }
    return bits;
}

platform::Quaternion UnpackRotation(uint32_t bits) {
    const int largest = static_cast<int>(bits >> 30);
    float c[4] = {};
    float sum = 0;
    int shift = 20;
    for (int i = 0; i < 4; ++i) {
        if (i == largest) continue;
        const int step = static_cast<int>((bits >> shift) & 0x3FF) - QUAT_STEPS;
        // The stored value 1023 would be step 512, which PackRotation does not write; the clamp
        // holds it to 1.
        c[i] = std::clamp(static_cast<float>(step) / QUAT_STEPS, -1.0f, 1.0f) * INV_SQRT2;
        sum += c[i] * c[i];
        shift -= 10;
    }
    // Three received components at their limit have squares that sum to 1.5, so without the floor
    // at zero the root would be NaN.
    c[largest] = std::sqrt(std::max(0.0f, 1.0f - sum));
    return {c[0], c[1], c[2], c[3]};
}

void PutVector(Writer& w, platform::Vector3 v) {
    w.U32(std::bit_cast<uint32_t>(v.x));
    w.U32(std::bit_cast<uint32_t>(v.y));
    w.U32(std::bit_cast<uint32_t>(v.z));
}

platform::Vector3 GetVector(Reader& r) {
    const float x = std::bit_cast<float>(r.U32());
    const float y = std::bit_cast<float>(r.U32());
    return {x, y, std::bit_cast<float>(r.U32())};
}

}  // namespace

std::array<uint8_t, BikeNetworkState::ENCODED_SIZE> BikeNetworkState::Encode() const {
    std::array<uint8_t, ENCODED_SIZE> out{};
    Writer w(out);
    // With FORMAT 1 the first byte is 0x10, or 0x11 after a crash.
    w.U8(static_cast<uint8_t>(FORMAT << 4) | (crash ? CRASH_BIT : 0));
    w.U8(PackUnit(accelBack));
    w.U8(PackUnit(steerAmount));
    w.U8(PackUnit(accelFwd));
    PutVector(w, position);
    w.U32(PackRotation(rotation));
    w.U16(PackSpeed(velocity.x));
    w.U16(PackSpeed(velocity.y));
    w.U16(PackSpeed(velocity.z));
    w.U32(PackRotation(frontWheelRotation));
    w.U32(PackRotation(rearWheelRotation));
    return out;
}

std::optional<BikeNetworkState> BikeNetworkState::Decode(std::span<const uint8_t> bytes) {
    // The size is compared first, so an empty span is refused before its first byte is read.
    if (bytes.size() != ENCODED_SIZE || (bytes[0] >> 4) != FORMAT) return std::nullopt;
    Reader r(bytes);
    BikeNetworkState s;
    s.crash = (r.U8() & CRASH_BIT) != 0;
    s.accelBack = UnpackUnit(r.U8());
    s.steerAmount = UnpackUnit(r.U8());
    s.accelFwd = UnpackUnit(r.U8());
    s.position = GetVector(r);
    if (!std::isfinite(s.position.x) || !std::isfinite(s.position.y) ||
        !std::isfinite(s.position.z))
        return std::nullopt;
    s.rotation = UnpackRotation(r.U32());
    const float vx = UnpackSpeed(r.U16());
    const float vy = UnpackSpeed(r.U16());
    s.velocity = {vx, vy, UnpackSpeed(r.U16())};
    s.frontWheelRotation = UnpackRotation(r.U32());
    s.rearWheelRotation = UnpackRotation(r.U32());
    return s;
}

}  // namespace Korvane
