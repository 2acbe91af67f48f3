#pragma once
// Reply of a page of frequently asked questions.
#include "api/records/FAQData.h"
#include "api/records/ReplyEnvelope.h"

#include <cstdint>

namespace Korvane {

struct FaqDataParser : ReplyEnvelope<int32_t, FAQData> {};

}  // namespace Korvane
