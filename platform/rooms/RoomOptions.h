#pragma once
// The options of a room created by a client. Times in milliseconds, as the service takes them.
#include "platform/rooms/RoomValue.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct RoomOptions {
    int maxPlayers = 0;  ///< 0 = no limit; inactive players keep their seat
    int playerTtl = 0;   ///< ms a dropped player stays inactive; 0 = a drop is a leave; -1 forever
    int emptyRoomTtl = 0;             ///< ms the room waits when no active player is left
    bool isVisible = true;            ///< false: private, only joinable by name
    bool isOpen = true;               ///< false: nobody else can join
    bool cleanupCacheOnLeave = true;  ///< a leaver's cached events, calls and objects go with him
    bool autoSyncScene = true;        ///< the master's scene loads are relayed and kept
    std::vector<std::string> lobbyKeys;  ///< custom property keys the lobby lists
    RoomProperties customProperties;
};

/// Why the service would refuse the options (4217), or nothing when they are valid.
std::optional<std::string> ValidateRoomOptions(const RoomOptions& options,
                                               const std::optional<std::string>& roomName);

}  // namespace platform
