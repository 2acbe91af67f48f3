#pragma once
// The car race scene of the game (data/scenes/CarMultiplayer.json) as the benchmarks run it: the
// local client and an opponent in one room of the in-process room service, the local car driven
// by AutoDriver, the opponent's car streamed at the service's tick rate, the race a few seconds
// past its countdown on a road long enough never to end. The pack car templates are left out
// (the built-in Sedan and Coupe race, and the result stage shows only built-in models), so no
// content server is needed; there is no game server
// either, so the race controller sends nothing. Both clients are ticked by the same engine.
#include "core/GameComponents.h"
#include "core/GameConstants.h"
#include "core/GameEnums.h"
#include "network/CarNetworkState.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Simulation.h"
#include "platform/prefabs/PlatformComponents.h"
#include "platform/prefabs/PrefabLibrary.h"
#include "platform/prefabs/SceneFiles.h"
#include "platform/rooms/LoopbackBackend.h"
#include "platform/rooms/LoopbackService.h"
#include "platform/rooms/NetworkObjects.h"
#include "platform/rooms/RoomClient.h"
#include "platform/store/MemorySecureStore.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/vehicles/AutoDriver.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/PlayerVehicles.h"
#include "race/GameManager.h"
#include "race/RoadHash.h"
#include "track/TrackLayers.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace Korvane::Bench {

class RaceBenchScene {
public:
    static constexpr int FPS = 60;
    static constexpr float PEER_SPEED = 40;  ///< units per second

    RaceBenchScene() {
        platform::Log::SetConsoleEnabled(std::getenv("KORVANE_BENCH_LOG") != nullptr);
        platform::SettingsStore::SetCurrent(std::make_shared<platform::MemorySettingsStore>());
        platform::SecureStore::SetCurrent(std::make_shared<platform::MemorySecureStore>());
        platform::RegisterPlatformComponents();
        RegisterGameComponents();
        TrackLayers::Register();
        GameConstants::RaceDistance = 500.0f;
        GameEnums::raceType = RaceType::TargetSet;
        GameEnums::themeType = ThemeType::City;
        GameEnums::vehicleType = VehicleType::Car;
        local = Client("local");
        peer = Client("peer");
        platform::RoomClient::SetCurrent(local.get());
    }
    ~RaceBenchScene() {
        platform::RoomClient::SetCurrent(nullptr);
        platform::SettingsStore::SetCurrent(nullptr);
        platform::SecureStore::SetCurrent(nullptr);
    }

    /// Empty when the race is under way, else what went wrong.
    std::string Start() {
        for (platform::RoomClient* c : {local.get(), peer.get()}) {
            c->Connect();
            if (!sim.SimulateUntil([&] { return c->IsConnectedAndReady(); }, 10))
                return "no connection";
            c->SetPlayerProperties({{std::string(GameConstants::VEHICLE_TYPE), uint8_t{0}},
                                    {std::string(GameConstants::CAR_TYPE), uint8_t{0}}});
        }
        platform::RoomOptions options;
        options.maxPlayers = 2;
        options.customProperties = {{"rm", uint8_t{0}}, {"ra", 10.0f}};
        local->CreateRoom(std::nullopt, options);
        if (!sim.SimulateUntil([&] { return local->InRoom(); }, 10)) return "no room";
        peer->JoinRoom(local->CurrentRoom()->name);
        if (!sim.SimulateUntil([&] { return peer->InRoom(); }, 10)) return "no opponent";
        local->SetRoomProperties({{std::string(GameConstants::RANDOM_SEED), 7}});
        sim.Simulate(1);
        if (!platform::SceneFiles::Register(sim.engine(), "CarMultiplayer", library))
            return "the race scene does not load";
        sim.engine().scenes.LoadScene("CarMultiplayer");
        sim.Step();
        if (!sim.SimulateUntil([&] { return LocalCar() != nullptr; }, 10)) return "no local car";
        auto* driver = LocalCar()->gameObject().AddComponent<platform::AutoDriver>();
        driver->roadLayers = TrackLayers::RoadMask();
        if (!sim.SimulateUntil([&] { return !LocalRoadHash().empty(); }, 5)) return "no road hash";
        PeerArrives();
        if (!sim.SimulateUntil([] { return GameManager::instance->IsRoadChecked(); }, 10))
            return "the roads were not compared";
        if (!sim.SimulateUntil([&] { return Released(); }, 20)) return "no countdown";
        sim.Simulate(5);  // at race speed
        return {};
    }

    /// One frame of the race: the opponent's stream at the service's rate, then the engine.
    void Frame() {
        if (++frame % (FPS / 10) == 0) PeerStreams(0.1f);
        sim.Step();
    }

    platform::CarController* LocalCar() {
        return platform::PlayerVehicles::ActivePlayerVehicle(sim.engine());
    }

    platform::Simulation sim{FPS};

private:
    /// The content of data/, with the scene's lists of pack templates (the spawner's cars and
    /// the result stage's) emptied.
    static std::optional<std::string> ReadContent(const std::string& path) {
        std::ifstream in(platform::DataFolder::ContentRoot() / path, std::ios::binary);
        if (!in) return std::nullopt;
        std::stringstream text;
        text << in.rdbuf();
        std::string content = text.str();
        if (path != "scenes/CarMultiplayer.json") return content;
        for (const char* key : {"\"vehicles\": [", "\"carVehicles\": [", "\"bikeVehicles\": ["}) {
            const size_t list = content.find(key);
            const size_t end = list == std::string::npos ? list : content.find(']', list);
            if (end != std::string::npos)
                content.replace(list, end + 1 - list, std::string(key) + "]");
        }
        return content;
    }

    std::unique_ptr<platform::RoomClient> Client(const std::string& nickname) {
        auto made = std::make_unique<platform::RoomClient>(
            sim.engine(), std::make_unique<platform::LoopbackBackend>(service));
        made->SetNickname(nickname);
        return made;
    }
    bool Released() const {
        return local->InRoom() && local->CurrentRoom()->Property("ecdt") != nullptr;
    }
    std::string LocalRoadHash() const {
        const platform::RoomPlayer* self = local->LocalPlayer();
        if (!self) return {};
        const auto hash = self->customProperties.find(RoadHash::ROAD_HASH_PROP_KEY);
        const std::string* text =
            hash == self->customProperties.end() ? nullptr : hash->second.AsString();
        return text ? *text : std::string();
    }
    void PeerArrives() {
        peer->SetPlayerProperties({{std::string(RoadHash::ROAD_HASH_PROP_KEY), LocalRoadHash()}});
        peerView =
            *peer->Instantiate("vehicles/network/Coupe.json",
                               platform::NetworkObjects::PackSpawn(
                                   {{1.8f, 1, peerZ}, platform::Quaternion::Identity(), nullptr}));
    }
    void PeerStreams(float seconds) {
        peerZ += PEER_SPEED * seconds;
        CarNetworkState state;
        state.throttle = 1;
        state.position = {1.8f, 0.7f, peerZ};
        state.velocity = {0, 0, PEER_SPEED};
        const auto bytes = state.Encode();
        peer->SendState(peerView, bytes);
    }

    platform::PrefabLibrary library{ReadContent};
    platform::LoopbackService service{sim.engine()};
    std::unique_ptr<platform::RoomClient> local;
    std::unique_ptr<platform::RoomClient> peer;
    int peerView = 0;
    float peerZ = 5;
    int frame = 0;
};

}  // namespace Korvane::Bench
