#pragma once
// Reply of a profile update.
#include "api/records/ReplyEnvelope.h"
#include "api/records/UpdateProfileData.h"

#include <cstdint>

namespace Korvane {

struct UpdateProfileDataParser : ReplyEnvelope<int64_t, UpdateProfileData> {};

}  // namespace Korvane
