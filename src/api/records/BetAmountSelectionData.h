#pragma once
// One entry amount with how busy it is, for the bet selection popup.
#include "api/records/JsonRecord.h"

#include <cstdint>
#include <string>

namespace Korvane {

struct BetAmountSelectionData {
    int32_t BettingAmountId{};  ///< sent back as betting_amount_id
    std::string BettingTitle;
    float BettingAmount{};   ///< rupees
    float WinningAmount{};   ///< rupees
    float RaceTime{};        ///< seconds
    float RaceDistance{};    ///< road blocks
    int32_t WaitingUser{};   ///< players waiting at this amount
    int32_t RunningGames{};  ///< races running at this amount

    bool operator==(const BetAmountSelectionData&) const = default;
};
KV_JSON_RECORD(BetAmountSelectionData, (BettingAmountId, "betting_amount_id"),
               (BettingTitle, "betting_title"), (BettingAmount, "betting_amount"),
               (WinningAmount, "winning_amount"), (RaceTime, "race_time"),
               (RaceDistance, "race_distance"), (WaitingUser, "users_waiting"),
               (RunningGames, "running_games"));

}  // namespace Korvane
