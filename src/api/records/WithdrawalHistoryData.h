#pragma once
// One page of the withdrawal history, with the balances.
#include "api/records/BalanceHistoryPage.h"
#include "api/records/WithdrawalHistoryRecord.h"

namespace Korvane {

using WithdrawalHistoryData = BalanceHistoryPage<WithdrawalHistoryRecord>;

}  // namespace Korvane
