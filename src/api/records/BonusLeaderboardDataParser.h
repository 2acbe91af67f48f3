#pragma once
// Reply of the bonus leaderboard request.
#include "api/records/BonusLeaderboardData.h"
#include "api/records/ReplyEnvelope.h"

#include <cstdint>

namespace Korvane {

struct BonusLeaderboardDataParser : ReplyEnvelope<int64_t, BonusLeaderboardData> {};

}  // namespace Korvane
