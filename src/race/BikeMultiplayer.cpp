/*
 * Connects the shared race scene to the bikes: it supplies the spawner and the room's race mode,
 * and decides when the local bike is held. A new bike gets its hold from RaceReleased() and
 * shouldStopTheBike; a bike already ranked gets it through HoldLocalVehicle(), which walks the
 * networkPlayers list that RankVehicles() rebuilds. The end of the race sets shouldStopTheBike,
 * which OnUpdate() then acts on.
 */
#include "race/BikeMultiplayer.h"

#include "core/GameConstants.h"
#include "network/RoomPropertyReads.h"
#include "platform/engine/GameObject.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/rooms/RoomClient.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "race/BikeNetworkSpawner.h"
#include "race/BikeNetworkSync.h"
#include "race/GameplayScreen.h"
#include "race/RaceScreenLookup.h"
#include "race/RespawnTimer.h"

namespace Korvane {

BikeMultiplayer::BikeMultiplayer()
    : MultiplayerRaceScene({.name = "BikeMultiplayer",
                            .trackLength = FINITE_TRACK_LENGTH,
                            .resetCounter = resetCounter,
                            .spawnDelay = SPAWN_DELAY,
                            .vehicleType = 1,
                            .modelProperty = GameConstants::BIKE_TYPE,
                            .leaveLog = "Leave Room"}) {}

void BikeMultiplayer::OnStart() {
    // Must come before the base OnStart(): Screen() hands out this pointer as it stands, so a call
    // during the base start would otherwise get null.
    gameplayScreen =
        UI::FindScreenOfScene<UI::GameplayScreen>(UISystem::ScreenName::GameplayScreen);
    MultiplayerRaceScene::OnStart();
}

VehicleNetworkSpawner* BikeMultiplayer::Spawner() const {
    return spawner;
}

// -1 means no known mode: it is returned without a room and is the fallback for the property read.
int BikeMultiplayer::RoadMode(const platform::Room* room) const {
    return room ? ReadIntProperty(room, GameConstants::RACE_MODE, -1) : -1;
}

// The spawner must be set, as it is used without a test. A bike spawned after the end starts held
// too.
void BikeMultiplayer::SpawnSelected() {
    platform::GameObject* bike = spawner->Spawn();
    // The bike waits for the end of the countdown, unless the race is already under way.
    if (auto* sync = bike ? bike->GetComponent<BikeNetworkSync>() : nullptr)
        sync->Hold(!RaceReleased() || shouldStopTheBike);
}

void BikeMultiplayer::ShowControlUI(bool show) {
    if (controlUI) controlUI->SetActive(show);
}

void BikeMultiplayer::OnRaceEnds() {
    shouldStopTheBike = true;
    ShowControlUI(false);
}

// The list dates from the last RankVehicles(), so a bike spawned since is missed; SpawnSelected()
// therefore holds its bike itself.
void BikeMultiplayer::HoldLocalVehicle(bool held) {
    for (BikeNetworkSync* bike : networkPlayers)
        if (bike && bike->IsMine()) bike->Hold(held);
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::BikeMultiplayer, BikeMultiplayer,
                         f.Field("shouldStopTheBike", &Korvane::BikeMultiplayer::shouldStopTheBike),
                         f.Field("controlUI", &Korvane::BikeMultiplayer::controlUI),
                         Korvane::MultiplayerRaceScene::Fields(f),
                         f.Field("spawner", &Korvane::BikeMultiplayer::spawner),
                         f.Field("respawnTimer", &Korvane::BikeMultiplayer::respawnTimer));
