#pragma once
// A player of the room the client is in, the local one included.
#include "platform/rooms/RoomValue.h"

#include <string>

namespace platform {

struct RoomPlayer {
    int actorNumber = 0;
    std::string nickname;
    RoomProperties customProperties;
    bool isInactive = false;  ///< dropped, keeps the seat for the room's player time-to-live
    bool isLocal = false;
};

}  // namespace platform
