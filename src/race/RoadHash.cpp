#include "race/RoadHash.h"

#include "platform/engine/GameObject.h"
#include "track/BlockGenerator.h"
#include "track/Obstacle.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

namespace Korvane {

namespace {

// FNV-1a: a fingerprint to compare two honest clients' roads, not a defence against forgery.
class Fnv1a {
public:
    void Add(std::string_view text) {
        for (unsigned char c : text) {
            hash ^= c;
            hash *= PRIME;
        }
        Add(int64_t{-1});  // ends the text, so "ab"+"c" differs from "a"+"bc"
    }
    void Add(int64_t value) {
        for (int i = 0; i < 8; ++i) {
            hash ^= static_cast<uint8_t>(static_cast<uint64_t>(value) >> (i * 8));
            hash *= PRIME;
        }
    }
    /// Centimetres: the same placement computed on two machines rounds to the same number.
    void Add(float metres) { Add(static_cast<int64_t>(std::lround(metres * 100.0f))); }
    uint64_t Value() const { return hash; }

private:
    static constexpr uint64_t PRIME = 0x100000001b3ULL;
    uint64_t hash = 0xcbf29ce484222325ULL;
};

}  // namespace

std::string RoadHash::Of(const BlockGenerator& generator) {
    if (generator.totalBlocksGenerated < BLOCKS ||
        static_cast<int>(generator.generatedVBlocks.size()) < BLOCKS)
        return {};
    Fnv1a hash;
    for (int i = 0; i < BLOCKS; ++i) {
        const platform::GameObject& block = *generator.generatedVBlocks[static_cast<size_t>(i)];
        hash.Add(std::string_view(block.name));
        hash.Add(block.transform().position().z);
        for (const Obstacle* obstacle : block.GetComponentsInChildren<Obstacle>(true)) {
            const platform::Vector3 at = obstacle->transform().position();
            hash.Add(at.x);
            hash.Add(at.z);
        }
    }
    return fmt::format("{:016x}", hash.Value());
}

}  // namespace Korvane
