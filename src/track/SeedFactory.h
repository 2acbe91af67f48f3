#pragma once
// The road's random draws: both clients of a race seed it with the room's seed and so draw the
// same variants block for block. The algorithm is written out here (xoshiro128**, seeded by
// SplitMix64, ranges by multiply-shift with rejection) so every platform draws the same sequence;
// no standard-library engine or distribution is involved, and no other generator touches it.
#include <array>
#include <cstdint>

namespace Korvane {

class SeedFactory {
public:
    /// The generator's words after the last draw; copying them into another factory continues
    /// the same sequence there.
    std::array<uint32_t, 4> state{};

    explicit SeedFactory(int seed);

    /// Uniform in [minInclusive, maxExclusive); an empty range gives minInclusive and uses no
    /// draw.
    int GetRandomInt(int minInclusive, int maxExclusive);

private:
    uint32_t Next();
};

}  // namespace Korvane
