/*
 * Carries one page of questions together with its paging counters. The more-records marker is
 * text: a JSON true arrives as "true" and a number as its digits, so compare it as a string.
 */
#pragma once
// One page of frequently asked questions.
#include "api/records/JsonRecord.h"
#include "api/records/Record.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

struct FAQData {
    std::vector<Record> Records;
    int32_t Page{};
    int32_t PageSize{};
    int32_t SkipRecords{};
    int32_t TotalRecords{};
    int32_t MaxPageNum{};
    std::string IsHaveMoreRecords;

    bool operator==(const FAQData&) const = default;
};
KV_JSON_RECORD(FAQData, (Records, "records"), (Page, "page"), (PageSize, "page_size"),
               (SkipRecords, "skip_records"), (TotalRecords, "total_records"),
               (MaxPageNum, "max_page_num"), (IsHaveMoreRecords, "is_have_more_records"));

}  // namespace Korvane
