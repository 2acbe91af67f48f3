#pragma once
// The race scenes' controllers reach the program's room client, and go back to the start scene,
// the same way.
#include "core/GameConstants.h"
#include "platform/engine/SceneManager.h"
#include "platform/rooms/RoomClient.h"

namespace Korvane::RaceRoom {

inline platform::RoomClient* Client() {
    return platform::RoomClient::Current();
}

inline bool InRoom() {
    return Client() && Client()->InRoom();
}

inline void LoadStartScene() {
    platform::SceneManager::Get().LoadScene(GameConstants::START_SCENE);
}

}  // namespace Korvane::RaceRoom
