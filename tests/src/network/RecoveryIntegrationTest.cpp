// The multiplayer services against the real room service (rooms/, a child process on a free
// loopback port), the engine ticked on the wall clock with bounded waits.
#include "core/GameEnums.h"
#include "network/DisconnectsRecovery.h"
#include "network/MultiplayerManager.h"
#include "platform/engine/GameObject.h"
#include "platform/rooms/ColyseusBackend.h"
#include "platform/rooms/ColyseusWorld.h"
#include "platform/rooms/RoomServiceProcess.h"
#include "platform/rooms/RoomWatch.h"
#include "src/core/FreshStores.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

namespace Korvane::Tests {
namespace {

using platform::test::PumpRealtime;
using platform::test::RoomServiceProcess;

constexpr double WAIT = 10;  ///< s, the longest any single condition may take

// Gives each test its own service process, engine and program's client, with the manager and the
// recovery component in the scene. Two counters keep the two ways back apart: a plain reconnect
// and a return to the room.
class RecoveryIntegration : public FreshStores {
protected:
    void SetUp() override {
        // The service comes before all else because NewClient needs its port. If it does not
        // start, the test is skipped with nothing else set up.
        service = RoomServiceProcess::Start();
        if (!service)
            GTEST_SKIP() << "the room service did not start (it needs node and npm ci in rooms/)";
        FreshStores::SetUp();
        GameEnums::raceItem = RaceItem::PlayWithMoney;
        // The process id and a running counter give each set-up its own version, such as
        // rec-4711-2 for the second one in process 4711. The clients and the manager must all
        // carry the same one.
        static int counter = 0;
        version = "rec-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        client = NewClient("local");
        platform::RoomClient::SetCurrent(client.get());
        manager = AddOnNewObject<MultiplayerManager>("Multiplayer");
        // Nothing in SetUp calls Connect: the lobby is reached through the components once Until
        // ticks the engine, so the version has to be in place before that.
        manager->gameVersion = version;
        recovery = AddOnNewObject<DisconnectsRecovery>("DisconnectsRecovery");
        // The callbacks capture this fixture, so their ids are kept to unsubscribe them before it
        // is destroyed.
        ids[0] = DisconnectsRecovery::OnReconnection.Subscribe([this] { ++reconnections; });
        ids[1] = DisconnectsRecovery::OnRejoinRoomSuccess.Subscribe([this] { ++rejoins; });
        ASSERT_TRUE(Until([&] { return client->InLobby(); }));
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a skipped SetUp, when there is nothing to undo.
        if (!service) return;
        DisconnectsRecovery::OnReconnection.Unsubscribe(ids[0]);
        DisconnectsRecovery::OnRejoinRoomSuccess.Unsubscribe(ids[1]);
        for (platform::GameObject* object : objects)
            platform::GameObject::Destroy(object);
        // The tick lets the destroyed objects go while their client is still the current one.
        engine.Tick(0);
        platform::RoomClient::SetCurrent(nullptr);
        GameEnums::raceItem = RaceItem::Practice;
        FreshStores::TearDown();
        service->Stop();
    }

    std::unique_ptr<platform::RoomClient> NewClient(const std::string& nickname) {
        platform::ColyseusBackend::Settings settings;
        settings.port = service->Port();
        auto made = std::make_unique<platform::RoomClient>(
            engine, std::make_unique<platform::ColyseusBackend>(settings));
        // Version and ticket are set before the client is handed out, so its first connection
        // already uses them.
        made->appVersion = version;
        made->joinTicket = RoomServiceProcess::Ticket();
        made->SetNickname(nickname);
        return made;
    }
    template <typename T>
    T* AddOnNewObject(const std::string& name) {
        platform::GameObject* object = platform::GameObject::Create(name);
        objects.push_back(object);
        return object->AddComponent<T>();
    }
    bool Until(const std::function<bool()>& done, double seconds = WAIT) {
        return PumpRealtime(engine, done, seconds);
    }
    static platform::RoomProperties Race() {
        return {{"rm", uint8_t{1}}, {"ra", 20.0f}, {"isg", "LIVE"}, {"vt", uint8_t{0}}};
    }
    static std::vector<std::string> LobbyKeys() { return {"rm", "ra", "isg", "vt"}; }

    std::unique_ptr<RoomServiceProcess> service;
    // Members are destroyed in reverse order, so with the engine declared first, the client goes
    // while the engine it was built on still exists.
    platform::Engine engine;
    std::string version;
    std::unique_ptr<platform::RoomClient> client;
    std::vector<platform::GameObject*> objects;
    MultiplayerManager* manager = nullptr;
    DisconnectsRecovery* recovery = nullptr;
    platform::SubscriptionId ids[2] = {};
    int reconnections = 0, rejoins = 0;
};

// No tick comes between the two calls, so both searches are open at once. Neither can count on
// finding a finished room, yet they must not end up in two.
TEST_F(RecoveryIntegration, TwoSearchesAtTheSameMomentMeetInOneRoom) {
    auto other = NewClient("other");
    ASSERT_TRUE(other->Connect());
    ASSERT_TRUE(Until([&] { return other->IsConnectedAndReady(); }));
    ASSERT_TRUE(manager->JoinRandomRoom(Race(), LobbyKeys()));
    // The manager joins through the current client, so switching it lets one manager start the
    // search for both sides.
    platform::RoomClient::SetCurrent(other.get());
    ASSERT_TRUE(manager->JoinRandomRoom(Race(), LobbyKeys()));
    platform::RoomClient::SetCurrent(client.get());
    ASSERT_TRUE(Until([&] { return client->InRoom() && other->InRoom(); }));
    EXPECT_EQ(client->CurrentRoom()->name, other->CurrentRoom()->name);
    EXPECT_EQ(client->CurrentRoom()->playerTtl, MultiplayerManager::PLAYER_TTL);
}

TEST_F(RecoveryIntegration, ACutConnectionComesBackToTheSameSeat) {
    auto opponent = NewClient("opponent");
    // The watch sits on the opponent, because the return must also be seen from the other side of
    // the room.
    platform::test::RoomWatch watch(*opponent);
    ASSERT_TRUE(opponent->Connect());
    ASSERT_TRUE(Until([&] { return opponent->IsConnectedAndReady(); }));
    ASSERT_TRUE(manager->JoinRandomRoom(Race(), LobbyKeys()));
    ASSERT_TRUE(Until([&] { return client->InRoom(); }));
    // The opponent asks through its own client with the manager's room options, so its search
    // equals the one made by the manager and leads to the same room.
    ASSERT_TRUE(
        opponent->JoinRandomOrCreateRoom(MultiplayerManager::RaceRoomOptions(Race(), LobbyKeys())));
    // Both players must be active in the local view before the cut, or the count at the end would
    // say nothing about the return.
    ASSERT_TRUE(Until(
        [&] { return opponent->InRoom() && client->CurrentRoom()->ActivePlayerCount() == 2; }));
    // Room name and actor number are noted now, since together they identify the seat that must be
    // regained.
    const std::string name = client->CurrentRoom()->name;
    const int actor = client->LocalActorNumber();

    client->SimulateConnectionLoss();  // the WebSocket is dropped without a close handshake
    // The loss has to be dealt with and the rejoin completed, so this wait gets 20 s instead of
    // the usual 10.
    ASSERT_TRUE(Until([&] { return rejoins == 1; }, 20));
    ASSERT_TRUE(client->InRoom());
    EXPECT_EQ(client->CurrentRoom()->name, name);
    EXPECT_EQ(client->LocalActorNumber(), actor);
    EXPECT_EQ(reconnections, 0) << "back through reconnect-and-rejoin";
    // The opponent hears of the return over its own connection, possibly later than the local
    // event, so it gets a wait of its own.
    ASSERT_TRUE(Until([&] { return !watch.rejoined.empty(); }));
    EXPECT_EQ(watch.rejoined.back(), actor);
    EXPECT_EQ(opponent->CurrentRoom()->ActivePlayerCount(), 2);
}

TEST_F(RecoveryIntegration, AServiceRestartIsFollowedByAPlainReconnect) {
    // The port is read before the stop because the client's settings are fixed to it: the new
    // process must listen there to be found.
    const uint16_t port = service->Port();
    platform::test::RoomWatch watch(*client);
    EXPECT_EQ(service->Stop(), 0);
    ASSERT_TRUE(Until([&] { return watch.disconnects.size() >= 2; }))
        << "the lobby closed, then reconnects fail while the service is away";
    EXPECT_EQ(watch.disconnects.back(), platform::DisconnectCause::ExceptionOnConnect);
    EXPECT_EQ(reconnections, 0);
    service = RoomServiceProcess::Start(port);
    ASSERT_TRUE(service) << "the port was taken meanwhile";
    // The client was only in the lobby, with no seat to regain, so the way back is OnReconnection
    // and not a rejoin.
    ASSERT_TRUE(Until([&] { return reconnections == 1; }, 20));
    ASSERT_TRUE(Until([&] { return client->InLobby(); }));
    EXPECT_FALSE(recovery->reconnectCalled);
}

}  // namespace
}  // namespace Korvane::Tests
