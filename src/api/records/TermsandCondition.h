#pragma once
// Reply of the terms and conditions page.
#include "api/records/ReplyEnvelope.h"
#include "api/records/TermsandConditionData.h"

#include <cstdint>

namespace Korvane {

struct TermsandCondition : ReplyEnvelope<int32_t, TermsandConditionData> {};

}  // namespace Korvane
