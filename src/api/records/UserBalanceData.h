#pragma once
// The three wallet figures.
#include "api/records/JsonRecord.h"

namespace Korvane {

struct UserBalanceData {
    float WalletBalance{};   ///< rupees
    float WinningBalance{};  ///< rupees
    float UsableBalance{};   ///< rupees

    bool operator==(const UserBalanceData&) const = default;
};
KV_JSON_RECORD(UserBalanceData, (WalletBalance, "wallet_balance"),
               (WinningBalance, "winning_balance"), (UsableBalance, "usable_balance"));

}  // namespace Korvane
