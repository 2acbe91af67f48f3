/*
 * Supplies the car side of the shared race scene: spawning, braking, the dashboard and the seed
 * event. The road mode first comes from the local race type; when the seed event arrives,
 * OnEvent() takes seed and mode from the room's properties and may start the road again. Holding
 * works through the engine's active player vehicle rather than networkPlayers, and the end of the
 * race is read from GameManager instead of a flag of this class.
 */
#include "race/CarMultiplayer.h"

#include "core/GameConstants.h"
#include "core/GameEnums.h"
#include "network/RoomPropertyReads.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/rooms/RoomClient.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/PlayerVehicles.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "race/CarNetworkSpawner.h"
#include "race/GameManager.h"
#include "race/GameplayScreen.h"
#include "race/RaceScreenLookup.h"

namespace Korvane {

CarMultiplayer::CarMultiplayer()
    : MultiplayerRaceScene({.name = "CarMultiplayer",
                            .trackLength = FINITE_TRACK_LENGTH,
                            .resetCounter = resetCounter,
                            .spawnDelay = SPAWN_DELAY,
                            .vehicleType = 0,
                            .modelProperty = GameConstants::CAR_TYPE,
                            .leaveLog = "Leave Room : Go Home"}) {}

VehicleNetworkSpawner* CarMultiplayer::Spawner() const {
    return spawner;
}

// Looked up on each call, so no pointer has to be stored before the base start.
UI::GameplayScreen* CarMultiplayer::Screen() const {
    return UI::FindScreenOfScene<UI::GameplayScreen>(UISystem::ScreenName::GameplayScreen);
}

// The room is ignored here; its mode comes into play only in OnEvent().
int CarMultiplayer::RoadMode(const platform::Room*) const {
    return static_cast<int>(GameEnums::raceType);
}

void CarMultiplayer::ListenToRoom(platform::RoomClient& client, RoomSubscriptions& room) {
    room.Add(client.eventReceived,
             [this](uint8_t code, const platform::RoomValue&, int) { OnEvent(code); });
}

void CarMultiplayer::SpawnSelected() {
    // Spawning comes first because the hold acts on the active player vehicle, which must exist by
    // then. The spawner must be set.
    spawner->Spawn();
    // The car waits for the end of the countdown, unless the race is already under way.
    HoldLocalVehicle(!RaceReleased());
}

void CarMultiplayer::OnEvent(uint8_t code) {
    if (code != SEND_RANDOM_SEED) return;
    platform::Log::Info("Event Received");
    platform::RoomClient* client = platform::RoomClient::Current();
    const platform::Room* current = client ? client->CurrentRoom() : nullptr;
    // The event is only a signal: its payload is dropped by the listener, and without the seed
    // property in the room nothing changes.
    if (!current || !current->Property(GameConstants::RANDOM_SEED)) return;
    randomSeed = ReadIntProperty(current, GameConstants::RANDOM_SEED, randomSeed);
    const int mode = ReadIntProperty(current, GameConstants::RACE_MODE, -1);
    // The new seed is stored before this test, so a missing mode (-1) or one other than 0 and 1
    // keeps the current road but not the old seed.
    if (mode == 0 || mode == 1) StartRoad(mode);
}

// Does nothing without a client. The seed travels as the payload, but OnEvent() reads the room
// property, so that property must be set for the event to take effect.
void CarMultiplayer::SendRandomSeedForBlockGeneration(int seed) {
    platform::RoomClient* client = platform::RoomClient::Current();
    if (!client) return;
    platform::RaiseEventOptions options;
    options.receivers = platform::ReceiverGroup::All;
    options.caching = platform::EventCaching::AddToRoomCache;
    client->RaiseEvent(SEND_RANDOM_SEED, platform::RoomValue(static_cast<int32_t>(seed)), options);
}

void CarMultiplayer::ShowVehicleUI(bool show) {
    platform::PlayerVehicles::SetDashboard(engine(), show);
}

void CarMultiplayer::OnCountdownEnds() {
    platform::Log::Info("RaceCountdownTimer_OnRaceCountdownTimerEnds called");
    MultiplayerRaceScene::OnCountdownEnds();
}

// Without a GameManager the race counts as still running.
bool CarMultiplayer::RaceOver() const {
    return GameManager::instance && GameManager::instance->isWinnerDeclare;
}

void CarMultiplayer::OnRaceEnds() {
    ShowVehicleUI(false);
    HoldLocalVehicle(true);
}

// Needs no ranking to have run, so it also reaches a car spawned in this frame; with no active
// vehicle it has no effect.
void CarMultiplayer::HoldLocalVehicle(bool held) {
    if (auto* car = platform::PlayerVehicles::ActivePlayerVehicle(engine()))
        car->forceBrakes = held;
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::CarMultiplayer, CarMultiplayer,
                         f.Field("shouldStopTheCar", &Korvane::CarMultiplayer::shouldStopTheCar),
                         Korvane::MultiplayerRaceScene::Fields(f),
                         f.Field("spawner", &Korvane::CarMultiplayer::spawner));
