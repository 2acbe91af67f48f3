#pragma once
// The server's verdict on a payment result.
#include "api/records/CreateTokenData.h"
#include "api/records/ReplyEnvelope.h"

#include <cstdint>

namespace Korvane {

struct UpdatePaymentStatusResponse : ReplyEnvelope<int64_t, CreateTokenData> {};

}  // namespace Korvane
