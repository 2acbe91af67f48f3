/*
 * Carries one ranked player from reply to caller as a plain value. No member is an enumeration, so
 * an unreadable value costs only its own member, never the row.
 */
#pragma once
// One row of the race leaderboard.
#include "api/records/JsonRecord.h"

#include <cstdint>
#include <string>

namespace Korvane {

struct Leaderboard {
    int64_t Rank{};
    int64_t UserId{};
    int64_t TotalWinningBalance{};  ///< rupees
    std::string Fullname;
    std::string PlayerName;
    std::string ProfilePic;  ///< address
    // A missing key also reads as 0, so 0 does not prove that nothing was raced.
    int64_t TotalRaceCount{};

    bool operator==(const Leaderboard&) const = default;
};
KV_JSON_RECORD(Leaderboard, (Rank, "rank"), (UserId, "user_id"),
               (TotalWinningBalance, "total_winning_balance"), (Fullname, "fullname"),
               (PlayerName, "player_name"), (ProfilePic, "profile_pic"),
               (TotalRaceCount, "total_race_count"));

}  // namespace Korvane
