#pragma once
// Reply of a wallet history page.
#include "api/records/ReplyEnvelope.h"
#include "api/records/WalletHistoryData.h"

#include <cstdint>

namespace Korvane {

struct WalletHistoryDataParser : ReplyEnvelope<int64_t, WalletHistoryData> {};

}  // namespace Korvane
