#include "race/BikeMultiplayer.h"

#include "core/GameConstants.h"
#include "core/GameEnums.h"
#include "network/RoomPropertyReads.h"
#include "platform/engine/Awaitables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/rooms/RoomClient.h"
#include "platform/vehicles/BikeController.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "race/BikeNetworkSpawner.h"
#include "race/BikeNetworkSync.h"
#include "race/GameManager.h"
#include "race/GameplayScreen.h"
#include "race/RaceCountdownTimer.h"
#include "race/RaceScreenLookup.h"
#include "race/RespawnTimer.h"
#include "race/RoadHash.h"
#include "screens/common/AccountPopupSupport.h"
#include "track/BlockGenerator.h"
#include "track/ThemeLoader.h"
#include "track/TrackLayers.h"

#include <stdexcept>
#include <utility>

namespace Korvane {

namespace {

platform::RoomClient* Client() {
    return platform::RoomClient::Current();
}

bool InRoom() {
    return Client() && Client()->InRoom();
}

void LoadStartScene() {
    platform::SceneManager::Get().LoadScene(GameConstants::START_SCENE);
}

}  // namespace

BikeMultiplayer::BikeMultiplayer() : roadLayer(TrackLayers::RoadMask()) {}

void BikeMultiplayer::OnCreate() {
    themeLoader = GetComponent<ThemeLoader>();
    RaceScene::Install(this);
}

void BikeMultiplayer::OnEnable() {
    raceEvents.Clear();
    raceEvents.Add(RaceCountdownTimer::OnRaceCountdownTimerStarted,
                   [this] { OnCountdownStarted(); });
    raceEvents.Add(RaceCountdownTimer::OnRaceCountdownTimerEnds, [this] { OnCountdownEnds(); });
    raceEvents.Add(GameManager::OnRaceEnds, [this] { OnRaceEnds(); });
    room.Attach(Client());
    if (!room.Client()) return;
    platform::RoomClient& client = *room.Client();
    room.Add(client.leftRoom, [this] { OnLeftRoom(); });
    room.Add(client.disconnected, [this](platform::DisconnectCause) { OnDisconnected(); });
}

void BikeMultiplayer::OnDisable() {
    raceEvents.Clear();
    room.Clear();
}

void BikeMultiplayer::OnDestroy() {
    if (gameplayScreen && gameplayScreen->resetButton && resetClick)
        gameplayScreen->resetButton->onClick.Unsubscribe(resetClick);
    RaceScene::Remove(this);
}

void BikeMultiplayer::OnStart() {
    gameplayScreen =
        UI::FindScreenOfScene<UI::GameplayScreen>(UISystem::ScreenName::GameplayScreen);
    if (gameplayScreen && gameplayScreen->resetButton)
        resetClick = gameplayScreen->resetButton->onClick.Subscribe([this] { RespawnToCenter(); });
    startTask = StartTask(SceneStart());
}

platform::Task<void> BikeMultiplayer::SceneStart() {
    FINITE_TRACK_LENGTH = static_cast<int>(static_cast<float>(GameConstants::RaceDistance));
    ShowControlUI(false);
    ShowPlayerStatusUI(false);
    if (!InRoom()) co_return;
    if (spawner) {
        auto loaded = co_await spawner->LoadVehicleFromAssetBundle();
        if (!loaded) co_return;  // logged where it failed; no bike without its template
    }
    co_await platform::NextFrame{};
    co_await platform::NextFrame{};
    co_await SetThemeBlockGenerator(GameEnums::themeType);
    co_await platform::NextFrame{};
    const platform::Room* current = Client()->CurrentRoom();
    if (current && current->Property(GameConstants::RANDOM_SEED)) {
        randomSeed = ReadIntProperty(current, GameConstants::RANDOM_SEED, randomSeed);
        platform::Log::Info("Room has Random seed: {0}", randomSeed);
    } else {
        platform::Log::Info("Room has not Random seed: {0}", randomSeed);
    }
    StartRoad(current ? ReadIntProperty(current, GameConstants::RACE_MODE, -1) : -1);
    co_await platform::WaitSeconds{SPAWN_DELAY};
    PublishRoad();
    SpawnPlayer();
    started = true;
}

platform::Task<void> BikeMultiplayer::SetThemeBlockGenerator(ThemeType theme) {
    if (!themeLoader) co_return;
    auto made = co_await themeLoader->SetTheme(theme);
    if (!made) throw std::runtime_error("theme generator: " + made.Error());
    inUseBlockGenerator = made.Value();
}

void BikeMultiplayer::StartRoad(int raceMode) {
    if (!inUseBlockGenerator) {
        platform::Log::Error("BikeMultiplayer: no road generator; no road is built");
        return;
    }
    if (raceMode == static_cast<int>(RaceType::TimeEvent)) {
        inUseBlockGenerator->StartInfiniteGeneration(randomSeed);
        SetUIMode(false);
    } else if (raceMode == static_cast<int>(RaceType::TargetSet)) {
        inUseBlockGenerator->StartFiniteGeneration(randomSeed, FINITE_TRACK_LENGTH);
        SetUIMode(true);
    } else {
        platform::Log::Error("BikeMultiplayer: the room has no race mode; no road is built");
    }
}

void BikeMultiplayer::PublishRoad() {
    if (!GameManager::instance) return;
    const std::string hash = inUseBlockGenerator ? RoadHash::Of(*inUseBlockGenerator) : "";
    GameManager::instance->PublishRoadHash(hash);
}

void BikeMultiplayer::SpawnPlayer() {
    if (!Client()) return;
    const platform::RoomProperties& own = Client()->LocalPlayerProperties();
    const auto vehicle = own.find(GameConstants::VEHICLE_TYPE);
    if (vehicle == own.end() || vehicle->second.ToInteger().value_or(-1) != 1) return;
    const auto bikeType = own.find(GameConstants::BIKE_TYPE);
    if (bikeType == own.end() || !bikeType->second.ToInteger()) return;
    if (!spawner) return;
    spawner->SelectVehicle(static_cast<int>(*bikeType->second.ToInteger()));
    platform::GameObject* bike = spawner->Spawn();
    // The bike waits for the end of the countdown, unless the race is already under way.
    if (auto* sync = bike ? bike->GetComponent<BikeNetworkSync>() : nullptr)
        sync->Hold(!raceReleased || shouldStopTheBike);
}

void BikeMultiplayer::SetUIMode(bool isTargetSet) {
    platform::Log::Info("isTargetSet : {}", isTargetSet);
    raceType = isTargetSet ? RaceType::TargetSet : RaceType::TimeEvent;
    for (platform::Image* bar : {Rank1ProgressSlider, Rank2ProgressSlider})
        if (bar && bar->transform().parent())
            bar->transform().parent()->gameObject().SetActive(isTargetSet);
    if (GameTimerText) GameTimerText->SetEnabled(!isTargetSet);
}

void BikeMultiplayer::ShowPlayerStatusUI(bool show) {
    if (RiderStatus) RiderStatus->SetActive(show);
}

void BikeMultiplayer::ShowControlUI(bool show) {
    if (controlUI) controlUI->SetActive(show);
}

void BikeMultiplayer::SetPlayerName(const std::string& name) {
    if (Client()) Client()->SetNickname(name);
}

void BikeMultiplayer::LeaveRoom() {
    platform::Log::Info("Leave Room");
    if (InRoom()) Client()->LeaveRoom(true);
    LoadStartScene();
}

void BikeMultiplayer::OnLeftRoom() {
    if (GameManager::GameExit) LoadStartScene();
}

void BikeMultiplayer::OnDisconnected() {
    ShowInfoPopUp(DISCONNECTED_MESSAGE, {[] { LoadStartScene(); }});
}

void BikeMultiplayer::ShowInfoPopUp(const std::string& information,
                                    std::vector<std::function<void()>> actions) {
    UI::ShowMessageOver(gameplayScreen, information, std::move(actions));
}

void BikeMultiplayer::OnCountdownStarted() {
    platform::Log::Info("RaceCountdownTimer_OnRaceCountdownTimerStarted called");
    ShowPlayerStatusUI(false);
    ShowControlUI(false);
}

void BikeMultiplayer::OnCountdownEnds() {
    ShowControlUI(true);
    ShowPlayerStatusUI(true);
    if (raceReleased) return;
    raceReleased = true;
    if (!shouldStopTheBike) HoldLocalBike(false);
}

void BikeMultiplayer::OnRaceEnds() {
    shouldStopTheBike = true;
    ShowControlUI(false);
}

void BikeMultiplayer::HoldLocalBike(bool held) {
    for (BikeNetworkSync* bike : networkPlayers)
        if (bike && bike->IsMine()) bike->Hold(held);
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::BikeMultiplayer, BikeMultiplayer,
                         f.Field("shouldStopTheBike", &Korvane::BikeMultiplayer::shouldStopTheBike),
                         f.Field("RiderStatus", &Korvane::BikeMultiplayer::RiderStatus),
                         f.Field("controlUI", &Korvane::BikeMultiplayer::controlUI),
                         f.Field("GameTimerText", &Korvane::BikeMultiplayer::GameTimerText),
                         f.Field("Rank1PlayerName", &Korvane::BikeMultiplayer::Rank1PlayerName),
                         f.Field("Rank2PlayerName", &Korvane::BikeMultiplayer::Rank2PlayerName),
                         f.Field("Rank1ProgressSlider",
                                 &Korvane::BikeMultiplayer::Rank1ProgressSlider),
                         f.Field("Rank2ProgressSlider",
                                 &Korvane::BikeMultiplayer::Rank2ProgressSlider),
                         f.Field("roadLayer", &Korvane::BikeMultiplayer::roadLayer),
                         f.Field("randomSeed", &Korvane::BikeMultiplayer::randomSeed),
                         f.Field("spawner", &Korvane::BikeMultiplayer::spawner),
                         f.Field("respawnTimer", &Korvane::BikeMultiplayer::respawnTimer));
