#pragma once
// Reply of the automatic login with the stored key.
#include "api/records/AutoLoginData.h"
#include "api/records/ReplyEnvelope.h"

#include <cstdint>

namespace Korvane {

struct AutoLoginDataParser : ReplyEnvelope<int32_t, AutoLoginData> {};

}  // namespace Korvane
