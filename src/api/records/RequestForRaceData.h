#pragma once
// The unique room code the server issues when it allows a race.
#include "api/records/JsonRecord.h"

#include <string>

namespace Korvane {

struct RequestForRaceData {
    std::string UniqueRoomCode;

    bool operator==(const RequestForRaceData&) const = default;
};
KV_JSON_RECORD(RequestForRaceData, (UniqueRoomCode, "unique_room_code"));

}  // namespace Korvane
