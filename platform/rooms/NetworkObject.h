#pragma once
// An object shared through the room: a view id, its owner and what it was instantiated with.
// View ids of actor n are n*1000+1 to n*1000+999; ids 1 to 999 belong to the room (scene
// objects), owned by nobody (0) and controlled by the master client.
#include "platform/rooms/RoomValue.h"

#include <string>

namespace platform {

struct NetworkObject {
    static constexpr int VIEW_IDS_PER_ACTOR = 1000;

    int viewId = 0;
    int owner = 0;  ///< actor number; 0 = a room object
    std::string prefab;
    RoomValue data;
};

}  // namespace platform
