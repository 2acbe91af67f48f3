/*
 * Keeps the race result as one integer room property, for which real actor numbers and the
 * negative markers share the same path.
 */
#include "network/GameManagerExtensions.h"

#include "network/RoomPropertyReads.h"

#include <cstdint>
#include <string>

namespace Korvane {

int GameManagerExtensions::GetWinner(const platform::Room* room) {
    return ReadIntProperty(room, RACE_WINNER_PROP_KEY, NO_WINNER);
}

bool GameManagerExtensions::SetWinner(platform::RoomClient* client, int actorNumber) {
    // The actor number itself is not checked; WINNER_IS_READER must be able to pass.
    if (!client || !client->InRoom()) return false;
    return client->SetRoomProperties(
        {{std::string(RACE_WINNER_PROP_KEY), static_cast<int32_t>(actorNumber)}});
}

}  // namespace Korvane
