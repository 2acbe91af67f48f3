#pragma once
// Reply of the profile request.
#include "api/records/ReplyEnvelope.h"
#include "api/records/UserProfileData.h"

#include <cstdint>

namespace Korvane {

struct UserProfile : ReplyEnvelope<int32_t, UserProfileData> {};

}  // namespace Korvane
