#pragma once
// Test fixture for the multiplayer services: room clients on one in-process service in
// simulated time, the first of them installed as the program's client, empty settings, and the
// long-lived components on objects of the active scene.
#include "core/GameEnums.h"
#include "network/DisconnectsRecovery.h"
#include "network/MultiplayerManager.h"
#include "platform/device/Connectivity.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/rooms/LoopbackBackend.h"
#include "platform/rooms/LoopbackService.h"
#include "platform/rooms/RoomClient.h"
#include "src/core/FreshStores.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Korvane::Tests {

class NetworkFixture : public FreshStores {
protected:
    static constexpr double WAIT = 10;  ///< s of simulated time any single condition may take

    void SetUp() override {
        FreshStores::SetUp();
        GameEnums::raceItem = RaceItem::PlayWithMoney;
        client = NewClient("local");
        platform::RoomClient::SetCurrent(client.get());
    }
    void TearDown() override {
        for (platform::GameObject* object : objects)
            platform::GameObject::Destroy(object);
        sim.Step();
        EXPECT_EQ(MultiplayerManager::Instance, nullptr);
        EXPECT_EQ(DisconnectsRecovery::Instance, nullptr);
        MultiplayerManager::Instance = nullptr;
        DisconnectsRecovery::Instance = nullptr;
        platform::RoomClient::SetCurrent(nullptr);
        platform::Connectivity::Current().SetSimulatedOffline(false);
        GameEnums::raceItem = RaceItem::Practice;
        FreshStores::TearDown();
    }

    std::unique_ptr<platform::RoomClient> NewClient(const std::string& nickname) {
        auto made = std::make_unique<platform::RoomClient>(
            sim.engine(), std::make_unique<platform::LoopbackBackend>(service));
        made->SetNickname(nickname);
        return made;
    }

    template <typename T>
    T* AddOnNewObject(const std::string& name) {
        platform::GameObject* object = platform::GameObject::Create(name);
        objects.push_back(object);
        return object->AddComponent<T>();
    }
    MultiplayerManager* AddManager() { return AddOnNewObject<MultiplayerManager>("Multiplayer"); }
    DisconnectsRecovery* AddRecovery() {
        return AddOnNewObject<DisconnectsRecovery>("DisconnectsRecovery");
    }

    bool Until(const std::function<bool()>& done, double seconds = WAIT) {
        return sim.SimulateUntil(done, seconds);
    }
    /// Connects `c` and waits until it can ask for a room.
    bool Connected(platform::RoomClient& c) {
        c.appVersion = "1.0";
        return c.Connect() && Until([&] { return c.IsConnectedAndReady(); });
    }
    static platform::RoomProperties Race(const char* build = "LIVE") {
        return {{"rm", uint8_t{0}}, {"ra", 50.0f}, {"isg", build}, {"vt", uint8_t{1}}};
    }
    static std::vector<std::string> LobbyKeys() { return {"rm", "ra", "isg", "vt"}; }

    platform::Simulation sim;
    platform::LoopbackService service{sim.engine()};
    std::unique_ptr<platform::RoomClient> client;  ///< the program's client
    std::vector<platform::GameObject*> objects;
};

}  // namespace Korvane::Tests
