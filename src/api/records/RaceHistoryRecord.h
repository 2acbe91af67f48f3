/*
 * Holds one history row, which the page's reader appends to its list.
 */
#pragma once
// One past race of the player.
#include "api/records/JsonRecord.h"

#include <cstdint>
#include <string>

namespace Korvane {

struct RaceHistoryRecord {
    int32_t RaceId{};
    std::string RoomCode;
    std::string Status;
    // Plain text, so an unknown race type does not invalidate the whole reply as an enumeration
    // would.
    std::string RaceType;
    int32_t OpponantId{};
    std::string OpponantName;
    float BettingAmount{};      ///< rupees
    // Text, unlike the bet: a JSON 10.5 becomes "10.5" here and the number 10.5 there.
    std::string WinningAmount;  ///< rupees
    int32_t WinningStatus{};
    int32_t CreatedAt{};  ///< Unix time, seconds

    bool operator==(const RaceHistoryRecord&) const = default;
};
KV_JSON_RECORD(RaceHistoryRecord, (RaceId, "race_id"), (RoomCode, "room_code"), (Status, "status"),
               (RaceType, "race_type"), (OpponantId, "opponant_id"),
               (OpponantName, "opponant_name"), (BettingAmount, "betting_amount"),
               (WinningAmount, "winning_amount"), (WinningStatus, "winning_status"),
               (CreatedAt, "created_at"));

}  // namespace Korvane
