#pragma once
// One room as the lobby lists it.
#include "platform/rooms/RoomValue.h"

#include <optional>
#include <string>

namespace platform {

struct RoomInfo {
    std::string name;
    int playerCount = 0;  ///< players and seats on their way, inactive players included
    int maxPlayers = 0;   ///< 0 = no limit
    bool isOpen = true;   ///< false when full or closed
    bool isVisible = true;
    bool removedFromList = false;  ///< the room closed or went private
    std::optional<std::string> appVersion;
    RoomProperties customProperties;  ///< the room's lobby-listed properties only

    bool operator==(const RoomInfo&) const = default;
};

}  // namespace platform
