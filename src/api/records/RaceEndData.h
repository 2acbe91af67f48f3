#pragma once
// What the server credited for a finished race.
#include "api/records/JsonRecord.h"

#include <cstdint>

namespace Korvane {

struct RaceEndData {
    int32_t winningAmount{};  ///< rupees

    bool operator==(const RaceEndData&) const = default;
};
KV_JSON_RECORD(RaceEndData, (winningAmount, "winning_amount"));

}  // namespace Korvane
