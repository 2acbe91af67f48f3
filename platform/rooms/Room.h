#pragma once
// What the client knows of the room it is in: its options, its custom properties, its players,
// the master client and the networked objects. Kept up to date from the room's messages; the
// client's own writes show here when the room echoes them.
#include "platform/rooms/NetworkObject.h"
#include "platform/rooms/RoomPlayer.h"
#include "platform/rooms/RoomValue.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct Room {
    std::string name;
    int maxPlayers = 0;    ///< 0 = no limit
    int playerTtl = 0;     ///< ms; -1 forever
    int emptyRoomTtl = 0;  ///< ms
    bool isOpen = true;
    bool isVisible = true;
    bool autoSyncScene = true;
    bool cleanupCacheOnLeave = true;
    std::vector<std::string> lobbyKeys;
    RoomProperties customProperties;
    int masterClientId = 0;                ///< 0: none (no active player)
    std::map<int, RoomPlayer> players;     ///< by actor number, inactive players included
    std::map<int, NetworkObject> objects;  ///< by view id
    std::optional<RoomValue> scene;        ///< the master's last synchronised scene load

    /// Players in the room, inactive ones included.
    int PlayerCount() const { return static_cast<int>(players.size()); }
    int ActivePlayerCount() const;
    const RoomPlayer* Player(int actorNumber) const;
    const NetworkObject* Object(int viewId) const;
    /// The property, or nullptr when it is not set.
    const RoomValue* Property(std::string_view key) const;
};

}  // namespace platform
