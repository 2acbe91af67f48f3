#pragma once
// The player's own place on the leaderboard.
#include "api/records/JsonRecord.h"

#include <cstdint>

namespace Korvane {

struct MyData {
    int32_t UserId{};
    int32_t Rank{};
    int32_t TotalWinningBalance{};  ///< rupees

    bool operator==(const MyData&) const = default;
};
KV_JSON_RECORD(MyData, (UserId, "user_id"), (Rank, "rank"),
               (TotalWinningBalance, "total_winning_balance"));

}  // namespace Korvane
