/*
 * Fills a list of past races and its paging figures in one read; nothing here checks the figures
 * against the list's length.
 */
#pragma once
// One page of the player's race history.
#include "api/records/JsonRecord.h"
#include "api/records/RaceHistoryRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

struct RaceHistoryData {
    std::vector<RaceHistoryRecord> Records;
    int32_t Page{};
    int32_t PageSize{};
    int32_t SkipRecords{};
    int32_t TotalRecords{};
    int32_t MaxPageNum{};
    // Kept as text: a JSON true arrives as "true" and 1 as "1".
    std::string IsHaveMoreRecords;

    bool operator==(const RaceHistoryData&) const = default;
};
KV_JSON_RECORD(RaceHistoryData, (Records, "records"), (Page, "page"), (PageSize, "page_size"),
               (SkipRecords, "skip_records"), (TotalRecords, "total_records"),
               (MaxPageNum, "max_page_num"), (IsHaveMoreRecords, "is_have_more_records"));

}  // namespace Korvane
