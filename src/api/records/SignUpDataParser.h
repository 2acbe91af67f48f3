#pragma once
// Reply of sign-up and login; also the general reply record where only status and message matter.
#include "api/records/ReplyEnvelope.h"

#include <cstdint>
#include <string>

namespace Korvane {

// The mobile number an OTP was sent to.
struct SignupData {
    std::string Phone;

    bool operator==(const SignupData&) const = default;
};
KV_JSON_RECORD(SignupData, (Phone, "phone"));

struct SignUpDataParser : ReplyEnvelope<int64_t, SignupData> {};

}  // namespace Korvane
