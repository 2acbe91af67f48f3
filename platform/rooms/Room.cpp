/*
 * Lookups that give nullptr for a missing key; a found pointer leads to the stored entry itself,
 * so it must not be kept across changes to the room.
 */
#include "platform/rooms/Room.h"

namespace platform {

int Room::ActivePlayerCount() const {
    int count = 0;
    // Inactive players still hold a map entry, so size() would count them too.
    for (const auto& [actor, player] : players)
        count += player.isInactive ? 0 : 1;
    return count;
}

const RoomPlayer* Room::Player(int actorNumber) const {
    auto it = players.find(actorNumber);
    return it == players.end() ? nullptr : &it->second;
}

const NetworkObject* Room::Object(int viewId) const {
    auto it = objects.find(viewId);
    return it == objects.end() ? nullptr : &it->second;
}

const RoomValue* Room::Property(std::string_view key) const {
    auto it = customProperties.find(key);
    return it == customProperties.end() ? nullptr : &it->second;
}

}  // namespace platform
