#pragma once
// One page of the wallet history, with the balances.
#include "api/records/BalanceHistoryPage.h"
#include "api/records/WalletHistoryRecord.h"

namespace Korvane {

using WalletHistoryData = BalanceHistoryPage<WalletHistoryRecord>;

}  // namespace Korvane
