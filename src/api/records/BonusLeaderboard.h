/*
 * Carries one player's leaderboard place as read from JSON. Ids and amounts are 64-bit, and whole
 * numbers are read without passing through a double, so large ids stay exact.
 */
#pragma once
// One row of the bonus leaderboard.
#include "api/records/JsonRecord.h"

#include <cstdint>
#include <string>

namespace Korvane {

struct BonusLeaderboard {
    int64_t Rank{};
    int64_t UserId{};
    int64_t BonusAmount{};  ///< rupees
    std::string Fullname;
    std::string PlayerName;
    std::string ProfilePic;  ///< address
    int64_t TotalRaceCount{};

    bool operator==(const BonusLeaderboard&) const = default;
};
KV_JSON_RECORD(BonusLeaderboard, (Rank, "rank"), (UserId, "user_id"), (BonusAmount, "bonus_amount"),
               (Fullname, "fullname"), (PlayerName, "player_name"), (ProfilePic, "profile_pic"),
               (TotalRaceCount, "total_race_count"));

}  // namespace Korvane
