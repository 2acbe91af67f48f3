#pragma once
// Reply of a referral bonus history page.
#include "api/records/ReferralBonusHistoryData.h"
#include "api/records/ReplyEnvelope.h"

#include <cstdint>

namespace Korvane {

struct ReferralBonusHistory : ReplyEnvelope<int64_t, ReferralBonusHistoryData> {};

}  // namespace Korvane
