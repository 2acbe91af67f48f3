#pragma once
// Reply of the OTP check.
#include "api/records/ReplyEnvelope.h"
#include "api/records/VerifyOtpData.h"

#include <cstdint>

namespace Korvane {

struct VerifyOtpDataParser : ReplyEnvelope<int64_t, VerifyOtpData> {};

}  // namespace Korvane
