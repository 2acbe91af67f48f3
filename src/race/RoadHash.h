#pragma once
// A short fingerprint of the road a client built: the variant of each of its first blocks and
// where that block's obstacles stand. Both clients of a race publish theirs as a player
// property; a difference means they would not race on the same road.
#include <string>
#include <string_view>

namespace Korvane {

class BlockGenerator;

class RoadHash {
public:
    /// Player property: the text below. Absent until the first blocks stand.
    static constexpr std::string_view ROAD_HASH_PROP_KEY = "rdh";
    /// Blocks the fingerprint covers; the generator places this many before any car moves.
    static constexpr int BLOCKS = 3;

    /// Sixteen hexadecimal digits, or empty while fewer than BLOCKS blocks stand.
    static std::string Of(const BlockGenerator& generator);
};

}  // namespace Korvane
