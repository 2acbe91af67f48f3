#pragma once
// The unique room code the server issues when it allows a race, and the join ticket that proves
// to the room service that this player may take a seat (opaque; empty from a server without one).
#include "api/records/JsonRecord.h"

#include <string>

namespace Korvane {

struct RequestForRaceData {
    std::string UniqueRoomCode;
    std::string JoinTicket;

    bool operator==(const RequestForRaceData&) const = default;
};
KV_JSON_RECORD(RequestForRaceData, (UniqueRoomCode, "unique_room_code"),
               (JoinTicket, "join_ticket"));

}  // namespace Korvane
