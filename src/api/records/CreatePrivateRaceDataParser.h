#pragma once
// Reply of the creation of a private race.
#include "api/records/CreatePrivateRaceData.h"
#include "api/records/ReplyEnvelope.h"

#include <cstdint>

namespace Korvane {

struct CreatePrivateRaceDataParser : ReplyEnvelope<int64_t, CreatePrivateRaceData> {};

}  // namespace Korvane
