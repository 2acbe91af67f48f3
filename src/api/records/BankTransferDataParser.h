#pragma once
// Reply of a withdrawal instructions page.
#include "api/records/BankTransferData.h"
#include "api/records/ReplyEnvelope.h"

#include <cstdint>

namespace Korvane {

struct BankTransferDataParser : ReplyEnvelope<int64_t, BankTransferData> {};

}  // namespace Korvane
