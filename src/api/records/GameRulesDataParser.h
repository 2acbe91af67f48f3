#pragma once
// Reply of the game rules page.
#include "api/records/GameRulesData.h"
#include "api/records/ReplyEnvelope.h"

#include <cstdint>

namespace Korvane {

struct GameRulesDataParser : ReplyEnvelope<int32_t, GameRulesData> {};

}  // namespace Korvane
