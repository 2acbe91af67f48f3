#pragma once
// The entry amounts, as the amount pickers read them.
#include "api/records/BettingAmountsDatum.h"
#include "api/records/ReplyEnvelope.h"

#include <cstdint>
#include <vector>

namespace Korvane {

struct BettingAmounts : ReplyEnvelope<int32_t, std::vector<BettingAmountsDatum>> {};

}  // namespace Korvane
