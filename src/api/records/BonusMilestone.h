#pragma once
// A number of races and the bonus paid on reaching it.
#include "api/records/JsonRecord.h"

#include <cstdint>

namespace Korvane {

struct BonusMilestone {
    int32_t GamesCounter{};  ///< races to play
    float Bonus{};           ///< rupees

    bool operator==(const BonusMilestone&) const = default;
};
KV_JSON_RECORD(BonusMilestone, (GamesCounter, "games_counter"), (Bonus, "bonus"));

}  // namespace Korvane
