#pragma once
// Reply of a request for an e-mail verification code.
#include "api/records/ReplyEnvelope.h"

#include <cstdint>
#include <string>

namespace Korvane {

// Where an e-mail verification code went and how long it holds.
struct SendEmailOtpData {
    std::string Email;
    int32_t CodeValidationTime{};

    bool operator==(const SendEmailOtpData&) const = default;
};
KV_JSON_RECORD(SendEmailOtpData, (Email, "email"), (CodeValidationTime, "code_validation_time"));

struct SendEmailOtpDataParser : ReplyEnvelope<int32_t, SendEmailOtpData> {};

}  // namespace Korvane
