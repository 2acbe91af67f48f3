#pragma once
// Reply of an OTP resend.
#include "api/records/ReplyEnvelope.h"

#include <cstdint>
#include <string>

namespace Korvane {

// The mobile number an OTP was sent to again.
struct OtpData {
    std::string Phone;

    bool operator==(const OtpData&) const = default;
};
KV_JSON_RECORD(OtpData, (Phone, "phone"));

struct ResendOtpDataParser : ReplyEnvelope<int64_t, OtpData> {};

}  // namespace Korvane
