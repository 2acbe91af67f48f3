#pragma once
// An open public room waiting for an opponent.
#include "api/records/JsonRecord.h"
#include "core/RaceType.h"
#include "core/ThemeType.h"
#include "core/VehicleType.h"

#include <cstdint>
#include <string>

namespace Korvane {

struct MatchmakingData {
    int32_t BettingAmountId{};
    RaceType Mode{};
    ThemeType Track{};
    Korvane::VehicleType VehicleType{};  // qualified: the member bears the type's name
    std::string RoomCode;
    std::string BettingAmount;  ///< rupees, as decimal text with a dot
    std::string WinningAmount;  ///< rupees, as decimal text with a dot

    bool operator==(const MatchmakingData&) const = default;
};
KV_JSON_RECORD(MatchmakingData, (BettingAmountId, "betting_amount_id"), (Mode, "mode"),
               (Track, "track"), (VehicleType, "vehicle_type"), (RoomCode, "room_code"),
               (BettingAmount, "betting_amount"), (WinningAmount, "winning_amount"));

}  // namespace Korvane
