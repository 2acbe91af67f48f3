#pragma once
// The short code a player shares so a friend can join a private race.
#include "api/records/JsonRecord.h"

#include <string>

namespace Korvane {

struct CreatePrivateRaceData {
    std::string PrivateRoomCode;

    bool operator==(const CreatePrivateRaceData&) const = default;
};
KV_JSON_RECORD(CreatePrivateRaceData, (PrivateRoomCode, "private_room_code"));

}  // namespace Korvane
