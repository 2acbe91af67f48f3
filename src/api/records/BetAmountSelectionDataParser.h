#pragma once
// The entry amounts, as the bet selection popup reads them.
#include "api/records/BetAmountSelectionData.h"
#include "api/records/ReplyEnvelope.h"

#include <cstdint>
#include <vector>

namespace Korvane {

struct BetAmountSelectionDataParser : ReplyEnvelope<int32_t, std::vector<BetAmountSelectionData>> {
};

}  // namespace Korvane
