#pragma once
// One page of a history of money movements, with the balances as they stand: the wallet and
// the withdrawal histories share it and differ only in their entry.
#include "api/records/JsonRecord.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace Korvane {

template <typename Entry>
struct BalanceHistoryPage {
    float WalletBalance{};        ///< rupees
    float WinningBalance{};       ///< rupees
    float UsableBalance{};        ///< rupees
    float TotalWinningBalance{};  ///< rupees
    std::vector<Entry> Records;
    int32_t Page{};
    int32_t PageSize{};
    int32_t SkipRecords{};
    int32_t TotalRecords{};
    int32_t MaxPageNum{};
    std::string IsHaveMoreRecords;

    bool operator==(const BalanceHistoryPage&) const = default;
};

template <typename Entry>
constexpr auto KvJsonFields(const BalanceHistoryPage<Entry>*) {
    using Self = BalanceHistoryPage<Entry>;
    return std::tuple{JsonField{&Self::WalletBalance, "wallet_balance"},
                      JsonField{&Self::WinningBalance, "winning_balance"},
                      JsonField{&Self::UsableBalance, "usable_balance"},
                      JsonField{&Self::TotalWinningBalance, "total_winning_balance"},
                      JsonField{&Self::Records, "records"},
                      JsonField{&Self::Page, "page"},
                      JsonField{&Self::PageSize, "page_size"},
                      JsonField{&Self::SkipRecords, "skip_records"},
                      JsonField{&Self::TotalRecords, "total_records"},
                      JsonField{&Self::MaxPageNum, "max_page_num"},
                      JsonField{&Self::IsHaveMoreRecords, "is_have_more_records"}};
}

}  // namespace Korvane
