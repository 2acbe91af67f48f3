#pragma once
// Reply of a withdrawal history page.
#include "api/records/ReplyEnvelope.h"
#include "api/records/WithdrawalHistoryData.h"

#include <cstdint>

namespace Korvane {

struct WithdrawalHistoryDataParser : ReplyEnvelope<int64_t, WithdrawalHistoryData> {};

}  // namespace Korvane
