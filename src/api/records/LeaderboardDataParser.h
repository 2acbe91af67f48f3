#pragma once
// Reply of a race leaderboard page.
#include "api/records/LeaderboardData.h"
#include "api/records/ReplyEnvelope.h"

#include <cstdint>

namespace Korvane {

struct LeaderboardDataParser : ReplyEnvelope<int64_t, LeaderboardData> {};

}  // namespace Korvane
