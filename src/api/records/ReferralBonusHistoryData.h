/*
 * Joins a bonus total with one page of the records behind it, all filled in one read. The total is
 * read from its own key, not summed from the records.
 */
#pragma once
// One page of the bonuses earned from referred players.
#include "api/records/JsonRecord.h"
#include "api/records/ReferralBonusHistoryRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

struct ReferralBonusHistoryData {
    // Whole rupees: 12.75 in the reply is cut to 12.
    int64_t TotalRefereeGameBonus{};  ///< rupees
    std::vector<ReferralBonusHistoryRecord> Records;
    int64_t Page{};
    int64_t PageSize{};
    int64_t SkipRecords{};
    int64_t TotalRecords{};
    // Narrower than the other figures; a value above 2147483647 leaves 0.
    int32_t MaxPageNum{};
    std::string IsHaveMoreRecords;

    bool operator==(const ReferralBonusHistoryData&) const = default;
};
KV_JSON_RECORD(ReferralBonusHistoryData, (TotalRefereeGameBonus, "total_referee_game_bonus"),
               (Records, "records"), (Page, "page"), (PageSize, "page_size"),
               (SkipRecords, "skip_records"), (TotalRecords, "total_records"),
               (MaxPageNum, "max_page_num"), (IsHaveMoreRecords, "is_have_more_records"));

}  // namespace Korvane
