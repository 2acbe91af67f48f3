#pragma once
// Reply of the support contact request.
#include "api/records/ContactDetailsData.h"
#include "api/records/ReplyEnvelope.h"

#include <cstdint>

namespace Korvane {

struct ContactDetails : ReplyEnvelope<int32_t, ContactDetailsData> {};

}  // namespace Korvane
