#pragma once
// The open public rooms.
#include "api/records/MatchmakingData.h"
#include "api/records/ReplyEnvelope.h"

#include <cstdint>
#include <vector>

namespace Korvane {

struct MatchmakingDataParser : ReplyEnvelope<int32_t, std::vector<MatchmakingData>> {};

}  // namespace Korvane
