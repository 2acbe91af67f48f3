#pragma once
// The car race scene of one client ("local", the program's client) against an opponent on the
// same in-process room service, in simulated time, with the in-process HTTPS fake as the game
// server. The opponent is a second room client that speaks the room's protocol the way the
// other player's game does: it publishes its road, instantiates its car and streams the car's
// pose, and it may write the winner, quit or drop.
#include "api/APIManager.h"
#include "api/AcceptAllCertificatesSignedWithASpecificKeyPublicKey.h"
#include "content/GameContent.h"
#include "core/GameComponents.h"
#include "core/GameConstants.h"
#include "core/GameEnums.h"
#include "network/CarNetworkState.h"
#include "platform/assets/ContentSystem.h"
#include "platform/assets/PackBuild.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Simulation.h"
#include "platform/http/HttpClient.h"
#include "platform/prefabs/PlatformComponents.h"
#include "platform/prefabs/SceneFiles.h"
#include "platform/rooms/ColyseusBackend.h"
#include "platform/rooms/ColyseusWorld.h"
#include "platform/rooms/LoopbackBackend.h"
#include "platform/rooms/LoopbackService.h"
#include "platform/rooms/NetworkObjects.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomServiceProcess.h"
#include "platform/vehicles/AutoDriver.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/PlayerVehicles.h"
#include "race/CarMultiplayer.h"
#include "race/GameCountdownTimer.h"
#include "race/GameManager.h"
#include "race/RaceCountdownTimer.h"
#include "race/RaceRecorder.h"
#include "race/RoadHash.h"
#include "tests/platform/device/TempDataFolder.h"
#include "tests/src/api/FakeGameServer.h"
#include "tests/support/HttpsFake.h"
#include "track/ThemeLoader.h"
#include "track/TrackLayers.h"
#include "ui/ViewController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>

#include <unistd.h>
#include <sstream>
#include <string>
#include <vector>

namespace Korvane::Tests {

class RaceSceneFixture : public ::testing::Test {
protected:
    /// The asset packs, built once for every test of the suite.
    static void SetUpTestSuite() {
        packs = std::filesystem::temp_directory_path() /
                ("korvane-race-packs-" + std::to_string(std::random_device{}()));
        auto built = platform::PackBuild::Run(platform::DataFolder::ContentRoot(), packs);
        ASSERT_TRUE(built.Ok()) << built.Error();
        catalog = built.Value();
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        std::filesystem::remove_all(packs, ignored);
    }
    static std::string ReadFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    /// The packs served by the fake, the catalog read, the theme loader wired to them.
    void StartContent() {
        fake.SetReply("/content/catalog.json", 200, ReadFile(packs / "catalog.json"));
        for (const auto& [name, pack] : catalog.packs)
            fake.SetDownload(pack.address, ReadFile(packs / "packs" / (name + ".zip")));
        platform::ContentSystemOptions options;
        options.baseAddress = fake.BaseUrl();
        options.cacheFolder = platform::DataFolder::File("cache");
        options.http = &http;
        options.certificateHandler = [pin = fake.PublicKeyHex()] {
            return std::make_shared<AcceptAllCertificatesSignedWithASpecificKeyPublicKey>(
                std::vector<std::string>{pin});
        };
        content = std::make_unique<platform::ContentSystem>(sim.engine(), options);
        platform::ContentSystem::SetCurrent(content.get());
        GameContent::WireThemeLoader();
        auto update = content->UpdateCatalogs({"korvane"});
        ASSERT_TRUE(WallUntil([&] { return update.IsDone(); }));
        ASSERT_TRUE(update.Result().Ok()) << update.Result().Error();
    }
    /// Frames until `done`; the wall-clock bound only guards against a hang.
    bool WallUntil(const std::function<bool()>& done) {
        if (roomService) return platform::test::PumpRealtime(sim.engine(), done, 20);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            sim.Step();
        }
        return true;
    }

    /// Simulated time in which the fake's replies cost none: a frame waits for the requests in
    /// flight, so a timer's seconds can be measured across round trips to the game server.
    bool UntilHttpSettled(const std::function<bool()>& done, double seconds) {
        const double end = sim.engine().time.unscaledTime + seconds;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (sim.engine().time.unscaledTime >= end) return false;
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (http.InFlight() > 0) http.WaitForCompletion(1.0);
            sim.Step();
        }
        return true;
    }

    static constexpr double WAIT = 60;  ///< s of simulated time one condition may take
    static constexpr const char* ROOM_CODE = "KRTEST00000001";

    /// The real room service of rooms/ instead of the in-process one.
    virtual bool OverRoomService() const { return false; }

    void SetUp() override {
        if (OverRoomService()) {
            roomService = platform::test::RoomServiceProcess::Start();
            if (!roomService)
                GTEST_SKIP()
                    << "the room service did not start (it needs node and npm ci in rooms/)";
        }
        static int runs = 0;
        version = "race-" + std::to_string(::getpid()) + "-" + std::to_string(++runs);
        UseFakeGameServer(fake, http);
        platform::RegisterPlatformComponents();
        RegisterGameComponents();
        TrackLayers::Register();
        ASSERT_TRUE(platform::SceneFiles::Register(sim.engine(), "CarMultiplayer"));
        sim.engine().scenes.Register("Empty", [](platform::Scene&) {});
        sim.engine().scenes.Register(std::string(GameConstants::START_SCENE),
                                     [](platform::Scene&) {});
        fake.SetReply("/afterauth/update_race_activity_json", 200, R"({"status":1})");
        fake.SetReply("/afterauth/start_race", 200, R"({"status":1,"message":"ok"})");
        fake.SetReply("/afterauth/update_race_timer", 200,
                      R"({"status":1,"data":{"status":"RUNNING","user_id_winner":""}})");
        fake.SetReply("/afterauth/end_race", 200, R"({"status":1,"data":{"winning_amount":90}})");
        GameConstants::UniqueRoomCode = ROOM_CODE;
        GameConstants::RaceDistance = 3.0f;
        GameConstants::Update_Race_Timer_After_Minutes = 1;
        GameConstants::MaxWaitTimeForOpponentAfterGameStart = 30;
        GameConstants::UserId = "11";
        GameConstants::RaceRecenterCountBreakdown = 10.0f;  // an entry of 50 gets 3 attempts
        GameEnums::raceType = RaceType::TargetSet;
        GameEnums::themeType = ThemeType::City;
        GameEnums::vehicleType = VehicleType::Car;
        GameManager::GameExit = false;
        CarMultiplayer::resetCounter = 0;
        StartContent();
        services = platform::GameObject::Create("Services");
        platform::DontDestroyOnLoad(*services);
        services->AddComponent<APIManager>();
        local = NewClient("local");
        peer = NewClient("peer");
        platform::RoomClient::SetCurrent(local.get());
    }

    void TearDown() override {
        if (OverRoomService() && !roomService) return;
        platform::SceneManager::Get().LoadScene("Empty");
        sim.Step(2);
        platform::GameObject::Destroy(services);
        sim.Step();
        platform::RoomClient::SetCurrent(nullptr);
        peer.reset();
        local.reset();
        ThemeLoader::instantiateByKey = nullptr;
        platform::ContentSystem::SetCurrent(nullptr);
        content.reset();
        platform::HttpClient::SetCurrent(nullptr);
        GameManager::OnRaceEnds.Clear();
        GameManager::OnRaceCancelled.Clear();
        RaceCountdownTimer::OnRaceCountdownTimerStarted.Clear();
        RaceCountdownTimer::OnRaceCountdownTimerEnds.Clear();
        GameCountdownTimer::OnGameRaceCountdownTimerEnds.Clear();
        GameConstants::UniqueRoomCode.clear();
        GameConstants::PlayAgain = false;
        platform::SettingsStore::SetCurrent(nullptr);
        platform::SecureStore::SetCurrent(nullptr);
        if (roomService) roomService->Stop();
    }

    std::unique_ptr<platform::RoomClient> NewClient(const std::string& nickname) {
        std::unique_ptr<platform::rooms::RoomBackend> backend;
        std::string ticket;
        if (roomService) {
            platform::ColyseusBackend::Settings settings;
            settings.port = roomService->Port();
            backend = std::make_unique<platform::ColyseusBackend>(settings);
            ticket = platform::test::RoomServiceProcess::Ticket();  // a player of the server
        } else {
            backend = std::make_unique<platform::LoopbackBackend>(service);
        }
        auto made = std::make_unique<platform::RoomClient>(sim.engine(), std::move(backend));
        made->appVersion = version;
        made->joinTicket = ticket;
        made->SetNickname(nickname);
        made->automaticallySyncScene = false;
        return made;
    }

    /// Simulated time on the in-process service; the wall clock against the real one.
    bool Until(const std::function<bool()>& done, double seconds = WAIT) {
        if (roomService) return platform::test::PumpRealtime(sim.engine(), done, seconds);
        return sim.SimulateUntil(done, seconds);
    }
    void Advance(double seconds) {
        if (roomService)
            platform::test::PumpRealtime(
                sim.engine(), [] { return false; }, seconds);
        else
            sim.Simulate(seconds);
    }

    /// Both in one room: `masterIsLocal` decides who creates it. The local player drives a
    /// Sedan; the room's seed is `seed`.
    void JoinRoom(bool masterIsLocal = true, int seed = 42, uint8_t raceMode = 0) {
        for (platform::RoomClient* c : {local.get(), peer.get()}) {
            ASSERT_TRUE(c->Connect());
            ASSERT_TRUE(Until([&] { return c->IsConnectedAndReady(); }));
            ASSERT_TRUE(
                c->SetPlayerProperties({{std::string(GameConstants::VEHICLE_TYPE), uint8_t{0}},
                                        {std::string(GameConstants::CAR_TYPE), uint8_t{0}}}));
        }
        platform::RoomClient& first = masterIsLocal ? *local : *peer;
        platform::RoomClient& second = masterIsLocal ? *peer : *local;
        platform::RoomOptions options;
        options.maxPlayers = 2;
        options.playerTtl = 120000;
        options.customProperties = {
            {"rm", raceMode}, {"ra", 50.0f}, {"isg", "LIVE"}, {"vt", uint8_t{0}}};
        ASSERT_TRUE(first.CreateRoom(std::nullopt, options));
        ASSERT_TRUE(Until([&] { return first.InRoom(); }));
        ASSERT_TRUE(second.JoinRoom(first.CurrentRoom()->name));
        ASSERT_TRUE(
            Until([&] { return second.InRoom() && first.CurrentRoom()->PlayerCount() == 2; }));
        ASSERT_TRUE(first.SetRoomProperties({{std::string(GameConstants::RANDOM_SEED), seed}}));
        ASSERT_TRUE(
            Until([&] { return local->CurrentRoom()->Property(GameConstants::RANDOM_SEED); }));
        Advance(1);  // a clock estimate on both
        peerActor = peer->LocalActorNumber();
        localActor = local->LocalActorNumber();
    }

    /// Loads a race scene (the car race unless named) on the local client.
    void LoadRaceScene(const std::string& scene = "CarMultiplayer") {
        platform::SceneManager::Get().LoadScene(scene);
        sim.Step(2);
        ASSERT_NE(GameManager::instance, nullptr);
    }

    /// The controller of the loaded race scene, as `Controller`.
    template <typename Controller>
    Controller* SceneController() const {
        platform::GameObject* race = platform::GameObject::Find("Race");
        return race ? race->GetComponent<Controller>() : nullptr;
    }
    CarMultiplayer* Scene() const { return SceneController<CarMultiplayer>(); }

    /// AutoDriver drives `vehicle` along the road at `throttle`.
    static void AutoDrive(platform::GameObject& vehicle, float throttle) {
        auto* driver = vehicle.AddComponent<platform::AutoDriver>();
        driver->roadLayers = TrackLayers::RoadMask();
        driver->throttle = throttle;
    }

    /// The local car, once spawned; AutoDriver drives it at `throttle`.
    platform::CarController* DriveLocalCar(float throttle = 1) {
        // The first race downloads the packs: wall time, not simulated time.
        if (!WallUntil([&] { return platform::PlayerVehicles::ActivePlayerVehicle(sim.engine()); }))
            return nullptr;
        platform::CarController* car = platform::PlayerVehicles::ActivePlayerVehicle(sim.engine());
        AutoDrive(car->gameObject(), throttle);
        return car;
    }

    static constexpr const char* PEER_CAR = "vehicles/network/Coupe.json";

    /// The opponent's side: publish a road hash (the local one when empty), then its vehicle.
    void PeerArrives(std::string hash = {}, const char* vehicle = PEER_CAR) {
        ASSERT_TRUE(Until([&] { return LocalRoadHash().size() == 16; }));
        ASSERT_TRUE(peer->SetPlayerProperties(
            {{std::string(RoadHash::ROAD_HASH_PROP_KEY), hash.empty() ? LocalRoadHash() : hash}}));
        PeerSpawns(vehicle);
    }
    void PeerSpawns(const char* vehicle = PEER_CAR) {
        peerZ = 5;
        const auto id = peer->Instantiate(
            vehicle, platform::NetworkObjects::PackSpawn(
                         {{1.8f, 1, peerZ}, platform::Quaternion::Identity(), nullptr}));
        ASSERT_TRUE(id.has_value());
        peerView = *id;
    }
    /// The pre-race countdown is over (the room says so).
    bool Released() const {
        return local->InRoom() && local->CurrentRoom()->Property("ecdt") != nullptr;
    }
    /// Moves the opponent's car `speed` units/s along the road for `seconds`, streaming at 10 Hz.
    void PeerDrives(float speed, double seconds, const std::function<bool()>& stop = {}) {
        PeerMoves(speed, seconds, stop, [&] {
            CarNetworkState state;
            state.throttle = 1;
            state.position = {1.8f, 0.7f, peerZ};
            state.velocity = {0, 0, speed};
            const auto frame = state.Encode();
            peer->SendState(peerView, frame);
        });
    }
    /// Advances the opponent's vehicle `speed` units/s for `seconds`; `send` streams each of
    /// its 10 Hz steps; `stop` ends it early.
    void PeerMoves(float speed, double seconds, const std::function<bool()>& stop,
                   const std::function<void()>& send) {
        const int ticks = static_cast<int>(seconds * 10);
        for (int i = 0; i < ticks; ++i) {
            peerZ += speed * 0.1f;
            send();
            Advance(0.1);
            if (stop && stop()) return;
        }
    }

    std::string LocalRoadHash() const {
        const platform::RoomPlayer* self = local->InRoom() ? local->LocalPlayer() : nullptr;
        if (!self) return {};
        const auto found = self->customProperties.find(RoadHash::ROAD_HASH_PROP_KEY);
        const std::string* text =
            found == self->customProperties.end() ? nullptr : found->second.AsString();
        return text ? *text : std::string();
    }

    /// The screen the local client shows.
    std::string ShownScreen() const {
        auto* controller = UISystem::ViewController::Instance;
        if (!controller) return {};
        for (const UISystem::ScreenView& view : controller->screens)
            if (view.screen == controller->currentView)
                return std::string(UISystem::NameOf(view.screenName));
        return {};
    }

    /// The end reports the fake server received: each one's winning status.
    std::vector<std::string> EndReports() const {
        std::vector<std::string> out;
        for (const auto& request : fake.Requests())
            if (request.path == "/afterauth/end_race")
                for (const auto& [key, value] : request.fields)
                    if (key == "winning_status") out.push_back(value);
        return out;
    }

    /// The lines of this client's race recording, by kind.
    std::vector<nlohmann::json> Recorded(const std::string& kind) const {
        std::vector<nlohmann::json> out;
        std::ifstream in(platform::DataFolder::File(RaceRecorder::RECORD_FILE));
        std::string line;
        while (std::getline(in, line)) {
            auto record = nlohmann::json::parse(line, nullptr, false);
            if (record.is_object() && record.value("kind", "") == kind) out.push_back(record);
        }
        return out;
    }

    static inline std::filesystem::path packs;
    static inline platform::ContentCatalog catalog;
    platform::test::TempDataFolder folder;
    support::HttpsFake fake;
    platform::Simulation sim{50};
    platform::HttpClient http{sim.engine()};
    platform::LoopbackService service{sim.engine()};
    std::unique_ptr<platform::ContentSystem> content;
    std::unique_ptr<platform::test::RoomServiceProcess> roomService;
    std::string version;  ///< clients of one test meet only each other on a shared service
    std::unique_ptr<platform::RoomClient> local;
    std::unique_ptr<platform::RoomClient> peer;
    platform::GameObject* services = nullptr;
    int localActor = 0;
    int peerActor = 0;
    int peerView = 0;
    float peerZ = 5;
};

}  // namespace Korvane::Tests
