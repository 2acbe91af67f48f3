#pragma once
// Reply of the end of a race.
#include "api/records/RaceEndData.h"
#include "api/records/ReplyEnvelope.h"

#include <cstdint>

namespace Korvane {

struct RaceEndDataParser : ReplyEnvelope<int64_t, RaceEndData> {};

}  // namespace Korvane
