#pragma once
// The private race behind a code a player typed.
#include "api/records/JsonRecord.h"
#include "core/RaceType.h"
#include "core/ThemeType.h"
#include "core/VehicleType.h"

#include <cstdint>
#include <string>

namespace Korvane {

struct CheckPrivateRoomData {
    std::string RoomCode;  ///< the multiplayer room to join
    std::string PrivateRoomCode;
    Korvane::RaceType Mode{};  // qualified: a later member is named RaceType
    ThemeType Track{};
    Korvane::VehicleType VehicleType{};  // qualified: the member bears the type's name
    int32_t BettingAmountId{};
    float BettingAmount{};  ///< rupees
    std::string RaceType;
    float WinningAmount{};  ///< rupees

    bool operator==(const CheckPrivateRoomData&) const = default;
};
KV_JSON_RECORD(CheckPrivateRoomData, (RoomCode, "room_code"),
               (PrivateRoomCode, "private_room_code"), (Mode, "mode"), (Track, "track"),
               (VehicleType, "vehicle_type"), (BettingAmountId, "betting_amount_id"),
               (BettingAmount, "betting_amount"), (RaceType, "race_type"),
               (WinningAmount, "winning_amount"));

}  // namespace Korvane
