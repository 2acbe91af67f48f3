#pragma once
// Reply of the balance request.
#include "api/records/ReplyEnvelope.h"
#include "api/records/UserBalanceData.h"

#include <cstdint>

namespace Korvane {

struct UserBalance : ReplyEnvelope<int32_t, UserBalanceData> {};

}  // namespace Korvane
