/*
 * Groups the leaderboard rows with the date and filter they belong to, so a caller can tell which
 * period the rows answer for.
 */
#pragma once
// The bonus leaderboard of one period.
#include "api/records/BonusLeaderboard.h"
#include "api/records/JsonRecord.h"
#include "core/LeaderboardFilter.h"

#include <string>
#include <vector>

namespace Korvane {

struct BonusLeaderboardData {
    std::string Date;
    LeaderboardFilter Filter{};
    std::vector<BonusLeaderboard> Records;

    bool operator==(const BonusLeaderboardData&) const = default;
};
KV_JSON_RECORD(BonusLeaderboardData, (Date, "date"), (Filter, "filter"), (Records, "records"));

}  // namespace Korvane
