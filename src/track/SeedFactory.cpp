#include "track/SeedFactory.h"

namespace Korvane {
namespace {

constexpr uint32_t RotateLeft(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

/// SplitMix64: spreads a small seed over all bits. It is a bijection of its counter, so two
/// consecutive outputs are never both zero and the xoshiro state is never all zero.
uint64_t SplitMix64(uint64_t& counter) {
    uint64_t z = (counter += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

SeedFactory::SeedFactory(int seed) {
    uint64_t counter = static_cast<uint32_t>(seed);
    const uint64_t a = SplitMix64(counter);
    const uint64_t b = SplitMix64(counter);
    state = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
             static_cast<uint32_t>(b >> 32)};
}

uint32_t SeedFactory::Next() {
    // xoshiro128** 1.1
    const uint32_t result = RotateLeft(state[1] * 5, 7) * 9;
    const uint32_t t = state[1] << 9;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = RotateLeft(state[3], 11);
    return result;
}

int SeedFactory::GetRandomInt(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto range = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-shift: the high word of x * range is the draw. The low word says where
    // x fell inside its bucket; rejecting the first (2^32 mod range) values of every bucket
    // makes each outcome exactly equally likely.
    uint64_t product = static_cast<uint64_t>(Next()) * range;
    auto low = static_cast<uint32_t>(product);
    if (low < range) {
        const uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            product = static_cast<uint64_t>(Next()) * range;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(minInclusive + static_cast<int64_t>(product >> 32));
}

}  // namespace Korvane
