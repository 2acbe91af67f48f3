#include "race/CarMultiplayer.h"

#include "core/GameConstants.h"
#include "core/GameEnums.h"
#include "network/RoomPropertyReads.h"
#include "platform/engine/Awaitables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/rooms/RoomClient.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/PlayerVehicles.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "race/CarNetworkSpawner.h"
#include "race/GameManager.h"
#include "race/GameplayScreen.h"
#include "race/RaceCar.h"
#include "race/RaceCountdownTimer.h"
#include "race/RaceScreenLookup.h"
#include "race/RoadHash.h"
#include "screens/common/AccountPopupSupport.h"
#include "track/BlockGenerator.h"
#include "track/ThemeLoader.h"
#include "track/TrackLayers.h"

#include <cmath>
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

UI::GameplayScreen* Gameplay() {
    return UI::FindScreenOfScene<UI::GameplayScreen>(UISystem::ScreenName::GameplayScreen);
}

}  // namespace

CarMultiplayer::CarMultiplayer() : roadLayer(TrackLayers::RoadMask()) {}

void CarMultiplayer::OnCreate() {
    themeLoader = GetComponent<ThemeLoader>();
    RaceScene::Install(this);
}

void CarMultiplayer::OnEnable() {
    raceEvents.Clear();
    raceEvents.Add(RaceCountdownTimer::OnRaceCountdownTimerStarted,
                   [this] { OnCountdownStarted(); });
    raceEvents.Add(RaceCountdownTimer::OnRaceCountdownTimerEnds, [this] { OnCountdownEnds(); });
    raceEvents.Add(GameManager::OnRaceEnds, [this] { OnRaceEnds(); });
    room.Attach(Client());
    if (!room.Client()) return;
    platform::RoomClient& client = *room.Client();
    room.Add(client.eventReceived,
             [this](uint8_t code, const platform::RoomValue&, int) { OnEvent(code); });
    room.Add(client.leftRoom, [this] { OnLeftRoom(); });
    room.Add(client.disconnected, [this](platform::DisconnectCause) { OnDisconnected(); });
}

void CarMultiplayer::OnDisable() {
    raceEvents.Clear();
    room.Clear();
}

void CarMultiplayer::OnDestroy() {
    UI::GameplayScreen* gameplay = Gameplay();
    if (gameplay && gameplay->resetButton && resetClick)
        gameplay->resetButton->onClick.Unsubscribe(resetClick);
    RaceScene::Remove(this);
}

void CarMultiplayer::OnStart() {
    BindResetButton();
    startTask = StartTask(SceneStart());
}

void CarMultiplayer::BindResetButton() {
    UI::GameplayScreen* gameplay = Gameplay();
    if (gameplay && gameplay->resetButton)
        resetClick = gameplay->resetButton->onClick.Subscribe([this] { RespawnToCenter(); });
}

platform::Task<void> CarMultiplayer::SceneStart() {
    FINITE_TRACK_LENGTH = static_cast<int>(static_cast<float>(GameConstants::RaceDistance));
    platform::PlayerVehicles::SetDashboard(engine(), false);
    ShowPlayerStatusUI(false);
    if (!InRoom()) co_return;
    if (spawner) {
        auto loaded = co_await spawner->LoadVehicleFromAssetBundle();
        if (!loaded) co_return;  // logged where it failed; no car without its template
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
    StartRoad(GameEnums::raceType);
    co_await platform::WaitSeconds{SPAWN_DELAY};
    PublishRoad();
    SpawnPlayer();
    started = true;
}

platform::Task<void> CarMultiplayer::SetThemeBlockGenerator(ThemeType theme) {
    if (!themeLoader) co_return;
    auto made = co_await themeLoader->SetTheme(theme);
    if (!made) throw std::runtime_error("theme generator: " + made.Error());
    inUseBlockGenerator = made.Value();
}

void CarMultiplayer::StartRoad(RaceType type) {
    if (!inUseBlockGenerator) {
        platform::Log::Error("CarMultiplayer: no road generator; no road is built");
        return;
    }
    if (type == RaceType::TimeEvent) {
        inUseBlockGenerator->StartInfiniteGeneration(randomSeed);
        SetUIMode(false);
    } else if (type == RaceType::TargetSet) {
        inUseBlockGenerator->StartFiniteGeneration(randomSeed, FINITE_TRACK_LENGTH);
        SetUIMode(true);
    }
}

void CarMultiplayer::PublishRoad() {
    if (!GameManager::instance) return;
    const std::string hash = inUseBlockGenerator ? RoadHash::Of(*inUseBlockGenerator) : "";
    GameManager::instance->PublishRoadHash(hash);
}

void CarMultiplayer::SpawnPlayer() {
    if (!Client()) return;
    const platform::RoomProperties& own = Client()->LocalPlayerProperties();
    const auto vehicle = own.find(GameConstants::VEHICLE_TYPE);
    if (vehicle == own.end() || vehicle->second.ToInteger().value_or(-1) != 0) return;
    const auto carType = own.find(GameConstants::CAR_TYPE);
    if (carType == own.end() || !carType->second.ToInteger()) return;
    if (!spawner) return;
    spawner->SelectVehicle(static_cast<int>(*carType->second.ToInteger()));
    spawner->Spawn();
    // The car waits for the end of the countdown, unless the race is already under way.
    HoldLocalCar(!raceReleased);
}

void CarMultiplayer::OnEvent(uint8_t code) {
    if (code != SEND_RANDOM_SEED) return;
    platform::Log::Info("Event Received");
    const platform::Room* current = Client() ? Client()->CurrentRoom() : nullptr;
    if (!current || !current->Property(GameConstants::RANDOM_SEED)) return;
    randomSeed = ReadIntProperty(current, GameConstants::RANDOM_SEED, randomSeed);
    const int mode = ReadIntProperty(current, GameConstants::RACE_MODE, -1);
    if (mode == 0 || mode == 1) StartRoad(static_cast<RaceType>(mode));
}

void CarMultiplayer::SendRandomSeedForBlockGeneration(int seed) {
    if (!Client()) return;
    platform::RaiseEventOptions options;
    options.receivers = platform::ReceiverGroup::All;
    options.caching = platform::EventCaching::AddToRoomCache;
    Client()->RaiseEvent(SEND_RANDOM_SEED, platform::RoomValue(static_cast<int32_t>(seed)),
                         options);
}

void CarMultiplayer::SetUIMode(bool isTargetSet) {
    platform::Log::Info("isTargetSet : {}", isTargetSet);
    raceType = isTargetSet ? RaceType::TargetSet : RaceType::TimeEvent;
    for (platform::Image* bar : {Rank1ProgressSlider, Rank2ProgressSlider})
        if (bar && bar->transform().parent())
            bar->transform().parent()->gameObject().SetActive(isTargetSet);
    if (GameTimerText) GameTimerText->SetEnabled(!isTargetSet);
}

void CarMultiplayer::ShowPlayerStatusUI(bool show) {
    if (RiderStatus) RiderStatus->SetActive(show);
}

void CarMultiplayer::SetPlayerName(const std::string& name) {
    if (Client()) Client()->SetNickname(name);
}

void CarMultiplayer::LeaveRoom() {
    platform::Log::Info("Leave Room : Go Home");
    if (InRoom()) Client()->LeaveRoom(true);
    LoadStartScene();
}

void CarMultiplayer::OnLeftRoom() {
    if (GameManager::GameExit) LoadStartScene();
}

void CarMultiplayer::OnDisconnected() {
    ShowInfoPopUp(DISCONNECTED_MESSAGE, {[] { LoadStartScene(); }});
}

void CarMultiplayer::ShowInfoPopUp(const std::string& information,
                                   std::vector<std::function<void()>> actions) {
    UI::ShowMessageOver(Gameplay(), information, std::move(actions));
}

void CarMultiplayer::OnCountdownStarted() {
    platform::Log::Info("RaceCountdownTimer_OnRaceCountdownTimerStarted called");
    ShowPlayerStatusUI(false);
    platform::PlayerVehicles::SetDashboard(engine(), false);
}

void CarMultiplayer::OnCountdownEnds() {
    platform::Log::Info("RaceCountdownTimer_OnRaceCountdownTimerEnds called");
    ShowPlayerStatusUI(true);
    platform::PlayerVehicles::SetDashboard(engine(), true);
    if (raceReleased) return;
    raceReleased = true;
    if (!GameManager::instance || !GameManager::instance->isWinnerDeclare) HoldLocalCar(false);
}

void CarMultiplayer::OnRaceEnds() {
    platform::PlayerVehicles::SetDashboard(engine(), false);
    HoldLocalCar(true);
}

void CarMultiplayer::HoldLocalCar(bool held) {
    if (auto* car = platform::PlayerVehicles::ActivePlayerVehicle(engine()))
        car->forceBrakes = held;
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::CarMultiplayer, CarMultiplayer,
                         f.Field("shouldStopTheCar", &Korvane::CarMultiplayer::shouldStopTheCar),
                         f.Field("RiderStatus", &Korvane::CarMultiplayer::RiderStatus),
                         f.Field("GameTimerText", &Korvane::CarMultiplayer::GameTimerText),
                         f.Field("Rank1PlayerName", &Korvane::CarMultiplayer::Rank1PlayerName),
                         f.Field("Rank2PlayerName", &Korvane::CarMultiplayer::Rank2PlayerName),
                         f.Field("Rank1ProgressSlider",
                                 &Korvane::CarMultiplayer::Rank1ProgressSlider),
                         f.Field("Rank2ProgressSlider",
                                 &Korvane::CarMultiplayer::Rank2ProgressSlider),
                         f.Field("roadLayer", &Korvane::CarMultiplayer::roadLayer),
                         f.Field("randomSeed", &Korvane::CarMultiplayer::randomSeed),
                         f.Field("spawner", &Korvane::CarMultiplayer::spawner));
