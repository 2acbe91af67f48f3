#pragma once
// Reply of the payment token request.
#include "api/records/CreateTokenData.h"
#include "api/records/ReplyEnvelope.h"

#include <cstdint>

namespace Korvane {

struct CreateTokenResponse : ReplyEnvelope<int64_t, CreateTokenData> {};

}  // namespace Korvane
