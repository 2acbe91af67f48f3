#pragma once
// One entry amount the player can race for.
#include "api/records/JsonRecord.h"

#include <cstdint>
#include <string>

namespace Korvane {

struct BettingAmountsDatum {
    int32_t BettingAmountId{};  ///< sent back as betting_amount_id
    std::string BettingTitle;
    float BettingAmount{};  ///< rupees
    float WinningAmount{};  ///< rupees
    float RaceTime{};       ///< seconds
    float RaceDistance{};   ///< road blocks

    bool operator==(const BettingAmountsDatum&) const = default;
};
KV_JSON_RECORD(BettingAmountsDatum, (BettingAmountId, "betting_amount_id"),
               (BettingTitle, "betting_title"), (BettingAmount, "betting_amount"),
               (WinningAmount, "winning_amount"), (RaceTime, "race_time"),
               (RaceDistance, "race_distance"));

}  // namespace Korvane
