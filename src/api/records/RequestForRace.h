#pragma once
// Reply of a race request.
#include "api/records/ReplyEnvelope.h"
#include "api/records/RequestForRaceData.h"

#include <cstdint>

namespace Korvane {

struct RequestForRace : ReplyEnvelope<int32_t, RequestForRaceData> {};

}  // namespace Korvane
