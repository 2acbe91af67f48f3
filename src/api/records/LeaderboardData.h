/*
 * Combines race counts, the player's own standing and the ranked rows, each filled through its own
 * field table by the same reader. A part that is missing or not an object stays at its defaults.
 */
#pragma once
// One page of the race leaderboard with the player's own figures.
#include "api/records/JsonRecord.h"
#include "api/records/Leaderboard.h"
#include "api/records/LeaderboardRaces.h"
#include "api/records/MyData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

struct LeaderboardData {
    LeaderboardRaces Races;
    // Qualified because the member takes the type's name.
    Korvane::MyData MyData;
    // Array elements that are not objects are skipped, so there can be fewer rows than the server
    // sent.
    std::vector<Korvane::Leaderboard> Leaderboard;
    int64_t Page{};
    int64_t PageSize{};
    int64_t SkipRecords{};
    int64_t TotalRecords{};
    int64_t MaxPageNum{};
    std::string IsHaveMoreRecords;

    bool operator==(const LeaderboardData&) const = default;
};
KV_JSON_RECORD(LeaderboardData, (Races, "races"), (MyData, "my_data"), (Leaderboard, "leaderboard"),
               (Page, "page"), (PageSize, "page_size"), (SkipRecords, "skip_records"),
               (TotalRecords, "total_records"), (MaxPageNum, "max_page_num"),
               (IsHaveMoreRecords, "is_have_more_records"));

}  // namespace Korvane
