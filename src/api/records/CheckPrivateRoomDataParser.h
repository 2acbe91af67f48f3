#pragma once
// Reply of the check of a private race code.
#include "api/records/CheckPrivateRoomData.h"
#include "api/records/ReplyEnvelope.h"

#include <cstdint>

namespace Korvane {

struct CheckPrivateRoomDataParser : ReplyEnvelope<int64_t, CheckPrivateRoomData> {};

}  // namespace Korvane
