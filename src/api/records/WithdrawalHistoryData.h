/*
 * Holds one page of withdrawals together with the balances and paging figures that arrive with it,
 * and maps them to JSON keys.
 */
#pragma once
// One page of the withdrawal history, with the balances.
#include "api/records/JsonRecord.h"
#include "api/records/WithdrawalHistoryRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

struct WithdrawalHistoryData {
    // A float keeps about seven significant digits, so 1234567.89 is held as 1234567.875; do not
    // sum or compare exact money with these.
    float WalletBalance{};        ///< rupees
    float WinningBalance{};       ///< rupees
    float UsableBalance{};        ///< rupees
    float TotalWinningBalance{};  ///< rupees
    std::vector<WithdrawalHistoryRecord> Records;
    int32_t Page{};
    int32_t PageSize{};
    int32_t SkipRecords{};
    int32_t TotalRecords{};
    int32_t MaxPageNum{};
    // Text rather than a bool: a reader has to compare its content, and it is empty until filled.
    std::string IsHaveMoreRecords;

    bool operator==(const WithdrawalHistoryData&) const = default;
};
KV_JSON_RECORD(WithdrawalHistoryData, (WalletBalance, "wallet_balance"),
               (WinningBalance, "winning_balance"), (UsableBalance, "usable_balance"),
               (TotalWinningBalance, "total_winning_balance"), (Records, "records"), (Page, "page"),
               (PageSize, "page_size"), (SkipRecords, "skip_records"),
               (TotalRecords, "total_records"), (MaxPageNum, "max_page_num"),
               (IsHaveMoreRecords, "is_have_more_records"));

}  // namespace Korvane
