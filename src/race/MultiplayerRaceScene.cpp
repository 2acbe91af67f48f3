/*
 * Runs the local player's side of a room race, from building the road to leaving. OnStart launches
 * SceneStart, a coroutine that loads the vehicle template, the theme and the road in turn, hands
 * the road's hash to the GameManager and then spawns the vehicle. Countdown and race-end events,
 * subscribed while the scene is enabled, switch the panels and release the vehicle, and the frame
 * update refreshes the ranks and the recentre button. The seed is read from the room when it has
 * one.
 */
#include "race/MultiplayerRaceScene.h"

#include "core/GameConstants.h"
#include "core/GameEnums.h"
#include "network/RoomPropertyReads.h"
#include "platform/engine/Awaitables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/rooms/RoomClient.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "race/GameManager.h"
#include "race/GameplayScreen.h"
#include "race/RaceCountdownTimer.h"
#include "race/RaceRoom.h"
#include "race/RoadHash.h"
#include "race/VehicleNetworkSpawner.h"
#include "screens/common/AccountPopupSupport.h"
#include "track/BlockGenerator.h"
#include "track/ThemeLoader.h"
#include "track/TrackLayers.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

namespace Korvane {

namespace {

using RaceRoom::Client;
using RaceRoom::InRoom;
using RaceRoom::LoadStartScene;

}  // namespace

MultiplayerRaceScene::MultiplayerRaceScene(const Traits& traits)
    : roadLayer(TrackLayers::RoadMask()), traits(traits) {}

void MultiplayerRaceScene::OnCreate() {
    themeLoader = GetComponent<ThemeLoader>();
    RaceScene::Install(this);
}

void MultiplayerRaceScene::OnEnable() {
    // Cleared before subscribing, so that enabling again cannot leave a handler registered twice.
    raceEvents.Clear();
    raceEvents.Add(RaceCountdownTimer::OnRaceCountdownTimerStarted,
                   [this] { OnCountdownStarted(); });
    raceEvents.Add(RaceCountdownTimer::OnRaceCountdownTimerEnds, [this] { OnCountdownEnds(); });
    raceEvents.Add(GameManager::OnRaceEnds, [this] { OnRaceEnds(); });
    room.Attach(Client());
    // Without a client there are no room events to hear, but the race events above stay
    // subscribed.
    if (!room.Client()) return;
    platform::RoomClient& client = *room.Client();
    ListenToRoom(client, room);
    room.Add(client.leftRoom, [this] { OnLeftRoom(); });
    room.Add(client.disconnected, [this](platform::DisconnectCause) { OnDisconnected(); });
}

void MultiplayerRaceScene::OnDisable() {
    raceEvents.Clear();
    room.Clear();
}

void MultiplayerRaceScene::OnDestroy() {
    UI::GameplayScreen* gameplay = Screen();
    // There is a subscription to undo only if BindResetButton found the button at the start.
    if (gameplay && gameplay->resetButton && resetClick)
        gameplay->resetButton->onClick.Unsubscribe(resetClick);
    RaceScene::Remove(this);
}

void MultiplayerRaceScene::OnStart() {
    BindResetButton();
    startTask = StartTask(SceneStart());
}

void MultiplayerRaceScene::BindResetButton() {
    UI::GameplayScreen* gameplay = Screen();
    if (gameplay && gameplay->resetButton)
        resetClick = gameplay->resetButton->onClick.Subscribe([this] { RespawnToCenter(); });
}

platform::Task<void> MultiplayerRaceScene::SceneStart() {
    // The conversion to int cuts off any fraction, so a distance of 1500.7 would give a track
    // length of 1500.
    traits.trackLength = static_cast<int>(static_cast<float>(GameConstants::RaceDistance));
    ShowVehicleUI(false);
    ShowPlayerStatusUI(false);
    // Like the failed template load below, this return leaves started false; it turns true only
    // after the last step.
    if (!InRoom()) co_return;
    if (VehicleNetworkSpawner* spawner = Spawner()) {
        auto loaded = co_await spawner->LoadVehicleFromAssetBundle();
        if (!loaded) co_return;  // logged where it failed; no vehicle without its template
    }
    co_await platform::NextFrame{};
    co_await platform::NextFrame{};
    co_await SetThemeBlockGenerator(GameEnums::themeType);
    co_await platform::NextFrame{};
    // The room is fetched after the waits because it may have been left meanwhile. A null room
    // takes the else branch and keeps the seed already held.
    const platform::Room* current = Client()->CurrentRoom();
    if (current && current->Property(GameConstants::RANDOM_SEED)) {
        randomSeed = ReadIntProperty(current, GameConstants::RANDOM_SEED, randomSeed);
        platform::Log::Info("Room has Random seed: {0}", randomSeed);
    } else {
        platform::Log::Info("Room has not Random seed: {0}", randomSeed);
    }
    StartRoad(RoadMode(current));
    // Gives the generator time to place blocks before the road is hashed and a vehicle is put on
    // it.
    co_await platform::WaitSeconds{traits.spawnDelay};
    // Goes ahead of the spawn, so the GameManager can compare the two roads as early as possible.
    PublishRoad();
    SpawnPlayer();
    started = true;
}

platform::Task<void> MultiplayerRaceScene::SetThemeBlockGenerator(ThemeType theme) {
    // Without a loader no generator is chosen here; StartRoad then reports the missing generator
    // instead of building a road.
    if (!themeLoader) co_return;
    auto made = co_await themeLoader->SetTheme(theme);
    if (!made) throw std::runtime_error(fmt::format("theme generator: {}", made.Error()));
    inUseBlockGenerator = made.Value();
}

void MultiplayerRaceScene::StartRoad(int raceMode) {
    if (!inUseBlockGenerator) {
        platform::Log::Error("{}: no road generator; no road is built", traits.name);
        return;
    }
    // A timed race has no fixed finish distance, so its road is generated without end; a target
    // race gets a road of trackLength. Both start from the same seed.
    if (raceMode == static_cast<int>(RaceType::TimeEvent)) {
        inUseBlockGenerator->StartInfiniteGeneration(randomSeed);
        SetUIMode(false);
    } else if (raceMode == static_cast<int>(RaceType::TargetSet)) {
        inUseBlockGenerator->StartFiniteGeneration(randomSeed, traits.trackLength);
        SetUIMode(true);
    } else {
        platform::Log::Error("{}: the room has no race mode; no road is built", traits.name);
    }
}

void MultiplayerRaceScene::PublishRoad() {
    // The hash reaches the other player through the GameManager, so without one nothing is
    // published.
    if (!GameManager::instance) return;
    const std::string hash = inUseBlockGenerator ? RoadHash::Of(*inUseBlockGenerator) : "";
    GameManager::instance->PublishRoadHash(hash);
}

void MultiplayerRaceScene::SpawnPlayer() {
    if (!Client()) return;
    const platform::RoomProperties& own = Client()->LocalPlayerProperties();
    const auto vehicle = own.find(GameConstants::VEHICLE_TYPE);
    // A vehicle type that is not a number counts as -1. The vehicle is spawned only by the scene
    // whose own type equals the player's property.
    if (vehicle == own.end() || vehicle->second.ToInteger().value_or(-1) != traits.vehicleType)
        return;
    const auto model = own.find(traits.modelProperty);
    // The model must be present and numeric, because SelectVehicle takes it as an integer;
    // otherwise no vehicle is spawned.
    if (model == own.end() || !model->second.ToInteger()) return;
    VehicleNetworkSpawner* spawner = Spawner();
    if (!spawner) return;
    spawner->SelectVehicle(static_cast<int>(*model->second.ToInteger()));
    SpawnSelected();
}

void MultiplayerRaceScene::SetUIMode(bool isTargetSet) {
    platform::Log::Info("isTargetSet : {}", isTargetSet);
    // Besides switching the widgets this stores the race type, so StartRoad has to call it for
    // each mode it builds.
    raceType = isTargetSet ? RaceType::TargetSet : RaceType::TimeEvent;
    // The parent of each fill image is switched, so the whole bar goes and not just its fill. Bars
    // are for target races, the timer text for timed ones.
    for (platform::Image* bar : {Rank1ProgressSlider, Rank2ProgressSlider})
        if (bar && bar->transform().parent())
            bar->transform().parent()->gameObject().SetActive(isTargetSet);
    if (GameTimerText) GameTimerText->SetEnabled(!isTargetSet);
}

void MultiplayerRaceScene::ShowPlayerStatusUI(bool show) {
    if (RiderStatus) RiderStatus->SetActive(show);
}

void MultiplayerRaceScene::SetPlayerName(const std::string& name) {
    if (Client()) Client()->SetNickname(name);
}

void MultiplayerRaceScene::LeaveRoom() {
    platform::Log::Info("{}", traits.leaveLog);
    // Outside a room there is nothing to leave, but the start scene is loaded in both cases.
    if (InRoom()) Client()->LeaveRoom(true);
    LoadStartScene();
}

void MultiplayerRaceScene::OnLeftRoom() {
    // Acts only on a departure the player chose. The flag is set before the room is left, and
    // without it this event changes nothing.
    if (GameManager::GameExit) LoadStartScene();
}

void MultiplayerRaceScene::OnDisconnected() {
    // The start scene is loaded by the message's action, so the player sees the reason before the
    // scene goes.
    ShowInfoPopUp(DISCONNECTED_MESSAGE, {[] { LoadStartScene(); }});
}

void MultiplayerRaceScene::ShowInfoPopUp(const std::string& information,
                                         std::vector<std::function<void()>> actions) {
    UI::ShowMessageOver(Screen(), information, std::move(actions));
}

void MultiplayerRaceScene::OnCountdownStarted() {
    platform::Log::Info("RaceCountdownTimer_OnRaceCountdownTimerStarted called");
    ShowPlayerStatusUI(false);
    ShowVehicleUI(false);
}

void MultiplayerRaceScene::OnCountdownEnds() {
    ShowPlayerStatusUI(true);
    ShowVehicleUI(true);
    // The panels are shown at each countdown end, but the vehicle is released only at the first,
    // so a repeated event cannot free one that was held again later.
    if (raceReleased) return;
    raceReleased = true;
    // If the race was settled during the countdown, the vehicle stays held.
    if (!RaceOver()) HoldLocalVehicle(false);
}

void MultiplayerRaceScene::UpdateRaceFrame() {
    UpdatePlayerRank();
    UI::GameplayScreen* gameplay = Screen();
    if (!gameplay || !gameplay->resetButton) return;
    ShowResetButton(*gameplay->resetButton);
    // Repeated every frame after ShowResetButton, so that a button whose resets are used up stays
    // disabled.
    if (resetDisabled) DisableResetButton();
}

void MultiplayerRaceScene::UpdatePlayerRank() {
    // Vehicles are ranked once per frame, and names and progress come from that one result, so a
    // name cannot appear beside the other player's bar.
    const RankOrder order = RankVehicles();
    UpdatePlayerRanksWithProgress(order.first.name, order.second.name, order.first.progress,
                                  order.second.progress);
}

void MultiplayerRaceScene::UpdatePlayerRanksWithProgress(const std::string& rank1PlayerName,
                                                         const std::string& rank2PlayerName,
                                                         float rank1Progress, float rank2Progress) {
    UpdatePlayerRanks(rank1PlayerName, rank2PlayerName);
    if (Rank1ProgressSlider) Rank1ProgressSlider->SetFillAmount(rank1Progress);
    if (Rank2ProgressSlider) Rank2ProgressSlider->SetFillAmount(rank2Progress);
}

void MultiplayerRaceScene::UpdatePlayerRanks(const std::string& rank1PlayerName,
                                             const std::string& rank2PlayerName) {
    if (Rank1PlayerName) Rank1PlayerName->SetText(fmt::format("1. {}", rank1PlayerName));
    // An empty second name, as when only one vehicle is ranked, is shown as "2. Player Name".
    if (Rank2PlayerName)
        Rank2PlayerName->SetText(
            fmt::format("2. {}", rank2PlayerName.empty() ? "Player Name" : rank2PlayerName));
}

void MultiplayerRaceScene::RespawnToCenterWithCounter(bool changeCounter) {
    // The vehicle is placed even when the reset is not counted; the counter only decides when the
    // button is taken away.
    PlaceLocalOnRoad();
    if (!changeCounter) return;
    ++traits.resetCounter;
    // Equality makes the disabling happen once, on the reset that reaches the limit: with a limit
    // of 3, the first and second return here and the third goes on.
    if (traits.resetCounter != MAX_COUNTED_RESETS) return;
    // The flag makes the change last: UpdateRaceFrame reads it and disables the button again on
    // later frames.
    resetDisabled = true;
    DisableResetButton();
}

void MultiplayerRaceScene::DisableResetButton() {
    // The button's own cool-down makes it clickable again when it ends: this stays the last word.
    UI::GameplayScreen* gameplay = Screen();
    if (gameplay && gameplay->resetButton) gameplay->resetButton->interactable = false;
}

}  // namespace Korvane
