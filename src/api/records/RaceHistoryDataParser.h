#pragma once
// Reply of a race history page.
#include "api/records/RaceHistoryData.h"
#include "api/records/ReplyEnvelope.h"

#include <cstdint>

namespace Korvane {

struct RaceHistoryDataParser : ReplyEnvelope<int32_t, RaceHistoryData> {};

}  // namespace Korvane
