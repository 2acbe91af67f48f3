/*
 * Packs a bike's state into a fixed run of bits and unpacks it on the receiving side. BitWriter
 * and BitReader each keep a running bit position, and nothing in the record marks where a field
 * begins, so Encode and Decode must visit the same fields in the same order and with the same
 * widths. Decode checks size and format before it reads the rest, then refuses a position or
 * velocity that came out as NaN.
 */
#include "network/BikeNetworkState.h"

#include "platform/rooms/StateReader.h"
#include "platform/rooms/StateWriter.h"

#include <algorithm>
#include <cmath>

namespace Korvane {
namespace {

// Fields of the record, in bits, packed from the lowest bit of the first byte upwards.
constexpr int FORMAT_BITS = 2;
constexpr int UNIT_BITS = 8;
constexpr int ACROSS_BITS = 16;  ///< x and y, steps of 1/ACROSS_STEP
constexpr int ALONG_BITS = 24;   ///< z, steps of 1/ALONG_STEP
constexpr float ACROSS_STEP = 128;
constexpr float ALONG_STEP = 64;
constexpr float SPEED_STEP = 32;
// The scaled maximum must fit the signed field: 127.96 * 32 is 4094.72, under the 4095 that 13
// bits can hold, and 31.96 * 32 is 1022.72, under the 1023 of 11 bits.
static_assert(BikeNetworkState::MAX_SPEED * SPEED_STEP < 4096);
static_assert(BikeNetworkState::MAX_VERTICAL_SPEED * SPEED_STEP < 1024);
constexpr int SPEED_BITS = 13;     ///< x and z
constexpr int VERTICAL_BITS = 11;  ///< y
constexpr int ROTATION_BITS = 32;
// The widths add up to 216 bits, exactly 27 bytes with no padding. Neither bit class checks its
// bounds, so this assertion is what keeps them inside the record when a width changes.
static_assert(FORMAT_BITS + 1 + 3 * UNIT_BITS + 2 * ACROSS_BITS + ALONG_BITS + 3 * ROTATION_BITS +
                  2 * SPEED_BITS + VERTICAL_BITS ==
              8 * BikeNetworkState::ENCODED_SIZE);

class BitWriter {
public:
    explicit BitWriter(std::array<uint8_t, BikeNetworkState::ENCODED_SIZE>& out) : out(out) {}
    // Only sets bits and never clears them, so the array must start zeroed. Bits of `value` above
    // `count` are dropped, which is how a negative number is cut to its field width.
    void Bits(uint32_t value, int count) {
        for (int i = 0; i < count; ++i, ++at)
            if ((value >> i) & 1u) out[at / 8] |= static_cast<uint8_t>(1u << (at % 8));
    }
    /// A signed fixed-point value in `count` bits, clamped to the range; one that is not finite
    /// is written as 0, or as the lowest code (which clamping never writes) when `lostIsMarked`.
    void Fixed(float value, float step, int count, bool lostIsMarked = false) {
        if (!std::isfinite(value)) return Bits(lostIsMarked ? 1u << (count - 1) : 0u, count);
        // The range is symmetric: 16 bits give -32767 to 32767, leaving -32768 free as the mark
        // for a lost value. For example x = -1.5 becomes -192 and is stored as 0xFF40.
        const float limit = static_cast<float>((1 << (count - 1)) - 1);
        Bits(static_cast<uint32_t>(std::lround(std::clamp(value * step, -limit, limit))), count);
    }

private:
    std::array<uint8_t, BikeNetworkState::ENCODED_SIZE>& out;
    size_t at = 0;
};

class BitReader {
public:
    explicit BitReader(std::span<const uint8_t> in) : in(in) {}
    uint32_t Bits(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i, ++at)
            value |= static_cast<uint32_t>((in[at / 8] >> (at % 8)) & 1u) << i;
        return value;
    }
    /// The value; NaN for the lowest code (a value the writer did not have).
    float Fixed(float step, int count) {
        const uint32_t raw = Bits(count);
        if (raw == 1u << (count - 1)) return std::nanf("");
        const int32_t sign = static_cast<int32_t>(1u << (count - 1));
        // Extends the sign from `count` bits to 32: 0xFF40 ^ 0x8000 is 0x7F40 (32576), less 32768
        // is -192, and divided by 128 gives -1.5 again.
        const int32_t value = static_cast<int32_t>(raw ^ static_cast<uint32_t>(sign)) - sign;
        return static_cast<float>(value) / step;
    }

private:
    std::span<const uint8_t> in;
    size_t at = 0;
};

}  // namespace

std::array<uint8_t, BikeNetworkState::ENCODED_SIZE> BikeNetworkState::Encode() const {
    std::array<uint8_t, ENCODED_SIZE> out{};
    BitWriter w(out);
    w.Bits(FORMAT, FORMAT_BITS);
    w.Bits(crash ? 1 : 0, 1);
    for (float input : {accelBack, steerAmount, accelFwd})
        w.Bits(platform::StateWriter::PackUnit(input), UNIT_BITS);
    // A position that is not finite is marked, so the receiver drops the whole record; a velocity
    // that is not finite is sent as 0 and the record stays usable.
    w.Fixed(position.x, ACROSS_STEP, ACROSS_BITS, true);
    w.Fixed(position.y, ACROSS_STEP, ACROSS_BITS, true);
    w.Fixed(position.z, ALONG_STEP, ALONG_BITS, true);
    w.Bits(platform::StateWriter::PackRotation(rotation), ROTATION_BITS);
    w.Fixed(velocity.x, SPEED_STEP, SPEED_BITS);
    w.Fixed(velocity.y, SPEED_STEP, VERTICAL_BITS);
    w.Fixed(velocity.z, SPEED_STEP, SPEED_BITS);
    w.Bits(platform::StateWriter::PackRotation(frontWheelRotation), ROTATION_BITS);
    w.Bits(platform::StateWriter::PackRotation(rearWheelRotation), ROTATION_BITS);
    return out;
}

std::optional<BikeNetworkState> BikeNetworkState::Decode(std::span<const uint8_t> bytes) {
    // Must come before any read, since BitReader indexes the span unchecked.
    if (bytes.size() != ENCODED_SIZE) return std::nullopt;
    BitReader r(bytes);
    if (r.Bits(FORMAT_BITS) != FORMAT) return std::nullopt;
    BikeNetworkState s;
    s.crash = r.Bits(1) != 0;
    s.accelBack = platform::StateReader::UnpackUnit(static_cast<uint8_t>(r.Bits(UNIT_BITS)));
    s.steerAmount = platform::StateReader::UnpackUnit(static_cast<uint8_t>(r.Bits(UNIT_BITS)));
    s.accelFwd = platform::StateReader::UnpackUnit(static_cast<uint8_t>(r.Bits(UNIT_BITS)));
    s.position.x = r.Fixed(ACROSS_STEP, ACROSS_BITS);
    s.position.y = r.Fixed(ACROSS_STEP, ACROSS_BITS);
    s.position.z = r.Fixed(ALONG_STEP, ALONG_BITS);
    s.rotation = platform::StateReader::UnpackRotation(r.Bits(ROTATION_BITS));
    s.velocity.x = r.Fixed(SPEED_STEP, SPEED_BITS);
    s.velocity.y = r.Fixed(SPEED_STEP, VERTICAL_BITS);
    s.velocity.z = r.Fixed(SPEED_STEP, SPEED_BITS);
    s.frontWheelRotation = platform::StateReader::UnpackRotation(r.Bits(ROTATION_BITS));
    s.rearWheelRotation = platform::StateReader::UnpackRotation(r.Bits(ROTATION_BITS));
    const platform::Vector3& p = s.position;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return std::nullopt;
    // Encode never writes the lowest code for a velocity, but received bytes can hold it, and it
    // reads as NaN.
    if (!std::isfinite(s.velocity.x) || !std::isfinite(s.velocity.y) ||
        !std::isfinite(s.velocity.z))
        return std::nullopt;
    return s;
}

}  // namespace Korvane
