#pragma once
// Reply of the bonus milestones request.
#include "api/records/BonusData.h"
#include "api/records/ReplyEnvelope.h"

#include <cstdint>

namespace Korvane {

struct BonusDataParser : ReplyEnvelope<int32_t, BonusData> {};

}  // namespace Korvane
