#pragma once
// Reply of a race timer heartbeat; its status stays absent when the reply has none.
#include "api/records/ReplyEnvelope.h"
#include "api/records/UpdateRaceTimerData.h"

#include <cstdint>
#include <optional>

namespace Korvane {

struct UpdateRaceTimer : ReplyEnvelope<std::optional<int64_t>, UpdateRaceTimerData> {};

}  // namespace Korvane
