/*
 * Drives the manager that connects the game to the room service, lists open rooms and searches for
 * or creates race rooms, against the service and stepped engine of NetworkFixture. Tests start the
 * manager, let other clients act as hosts, guests or opponents, and step until the expected state
 * or log line appears. Much of the state is shared by the whole process: the current room client,
 * the simulated connectivity, the manager's Instance and the chosen race item. A test that changes
 * one of them has to do so before the call that depends on it. Things that must not happen are
 * checked after some extra steps, so that a wrong reaction has time to show.
 */
#include "NetworkFixture.h"
#include "core/GameConstants.h"
#include "platform/device/ApplicationEvents.h"
#include "platform/engine/CapturingLogSink.h"
#include "platform/engine/Scene.h"
#include "platform/rooms/RoomProtocol.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Korvane::Tests {
namespace {

using platform::ClientState;

class MultiplayerManagerTest : public NetworkFixture {
protected:
    /// The manager up, connected and in the lobby.
    MultiplayerManager& Started() {
        // The manager connects by itself when it starts, so no connect call is needed here.
        MultiplayerManager* manager = AddManager();
        EXPECT_TRUE(Until([&] { return client->InLobby(); }));
        return *manager;
    }
    /// Another player in a race room of his own, visible in the lobby.
    std::unique_ptr<platform::RoomClient> HostOfARoom() {
        // The room is built from the same options the manager uses, so a random search for Race()
        // matches it. The caller owns the client and has to keep it for as long as the room is
        // needed.
        auto host = NewClient("host");
        EXPECT_TRUE(Connected(*host));
        EXPECT_TRUE(host->CreateRoom(std::nullopt,
                                     MultiplayerManager::RaceRoomOptions(Race(), LobbyKeys())));
        EXPECT_TRUE(Until([&] { return host->InRoom(); }));
        return host;
    }

    platform::ScopedLogCapture log;
};

TEST_F(MultiplayerManagerTest, StartConnectsWithTheGameVersionAndJoinsTheLobby) {
    MultiplayerManager& manager = Started();
    EXPECT_TRUE(manager.IsConnected());
    EXPECT_EQ(client->appVersion, manager.gameVersion);
    EXPECT_TRUE(client->automaticallySyncScene);
    // A second call while connected must not drop the client out of the lobby.
    manager.ConnectToServer();
    EXPECT_TRUE(client->InLobby()) << "already connected: nothing happens";
}

TEST_F(MultiplayerManagerTest, WithoutInternetTheStartOnlyShowsAToast) {
    // Set before the manager is added, because its start is what tries to connect.
    platform::Connectivity::Current().SetSimulatedOffline(true);
    MultiplayerManager& manager = *AddManager();
    // Enough steps for a connection attempt to become visible, had one been made.
    sim.Step(30);
    EXPECT_EQ(client->State(), ClientState::Disconnected);
    EXPECT_TRUE(log->Contains("No Internet Connection"));
    platform::Connectivity::Current().SetSimulatedOffline(false);
    manager.ConnectToServer();
    EXPECT_TRUE(Until([&] { return client->InLobby(); })) << "a screen connects later";
}

TEST_F(MultiplayerManagerTest, ASecondManagerDestroysItselfAndTheFirstKeepsItsState) {
    MultiplayerManager& first = Started();
    auto host = HostOfARoom();
    ASSERT_TRUE(Until([&] { return first.currentRoomList.size() == 1; }));
    // Values that a fresh manager would not hold, so the later comparison shows that the first one
    // was neither replaced nor reset.
    first.customRoomProperties = Race();
    first.customLobbyProperties = LobbyKeys();

    MultiplayerManager* second = nullptr;
    // The scene builds its own manager when it loads, as a game scene containing one would on
    // every visit.
    sim.engine().scenes.Register("Later", [&](platform::Scene& scene) {
        second = platform::GameObject::Create(sim.engine(), scene, "Multiplayer")
                     ->AddComponent<MultiplayerManager>();
    });
    sim.engine().scenes.LoadScene("Later");
    sim.Step(2);
    // Only the address is checked: the second manager has destroyed itself by now, so the pointer
    // must not be followed.
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(MultiplayerManager::Instance, &first);
    EXPECT_FALSE(first.IsDestroyed()) << "it survives the scene change";
    EXPECT_EQ(first.currentRoomList, std::vector<std::string>{host->CurrentRoom()->name});
    EXPECT_EQ(first.customRoomProperties, Race());
    EXPECT_EQ(first.customLobbyProperties, LobbyKeys());
    // The survivor still hears the client, and only once.
    ASSERT_TRUE(host->LeaveRoom());
    ASSERT_TRUE(Until([&] { return first.currentRoomList.empty(); }));
    // One room was opened in this test, so a second line would mean that it was announced twice.
    EXPECT_EQ(log->Count("Room Added: "), 1u);
}

TEST_F(MultiplayerManagerTest, ARoomReportedTwiceIsListedOnceAndOneRemovalTakesItOut) {
    MultiplayerManager& manager = Started();
    auto host = HostOfARoom();
    const std::string name = host->CurrentRoom()->name;
    ASSERT_TRUE(Until([&] { return manager.IsRoomExists(name); }));
    ASSERT_TRUE(host->SetRoomProperties({{"ra", 75.0f}}));  // reported again, still open
    // Waits until the client's own list shows the new value. Without this the checks below could
    // run before the second report arrived and would prove nothing.
    ASSERT_TRUE(Until([&] {
        return client->RoomList().at(name).customProperties.at("ra") == platform::RoomValue(75.0f);
    }));
    EXPECT_EQ(manager.currentRoomList, std::vector<std::string>{name});
    EXPECT_EQ(log->Count("Room Added: " + name), 1u);

    auto guest = NewClient("guest");
    ASSERT_TRUE(Connected(*guest));
    // The race room has two seats, so the guest fills it and it leaves the list of open rooms.
    ASSERT_TRUE(guest->JoinRoom(name));
    ASSERT_TRUE(Until([&] { return !manager.IsRoomExists(name); })) << "full: no longer open";
    EXPECT_TRUE(manager.currentRoomList.empty());
}

TEST_F(MultiplayerManagerTest, NotConnectedJoinAndCreateReturnFalseAndSendNothing) {
    platform::Connectivity::Current().SetSimulatedOffline(true);
    MultiplayerManager& manager = *AddManager();
    sim.Step();
    EXPECT_FALSE(manager.IsConnected());
    EXPECT_FALSE(manager.JoinRandomRoom(Race(), LobbyKeys()));
    EXPECT_FALSE(manager.CreateRoom(Race(), LobbyKeys()));
    // The private path creates a room instead of searching, so it needs its own check that nothing
    // is sent while offline.
    GameEnums::raceItem = RaceItem::PrivateRace;
    EXPECT_FALSE(manager.JoinRandomRoom(Race(), LobbyKeys()));
    EXPECT_FALSE(manager.customRoomProperties) << "nothing stored for a later create";
    // Gives a request sent by mistake the time to reach the service before its rooms are counted.
    sim.Step(30);
    EXPECT_EQ(service.RoomCount(), 0u);
    EXPECT_EQ(client->State(), ClientState::Disconnected);
}

TEST_F(MultiplayerManagerTest, APrivateRaceNeverJoinsAtRandomAndCreatesAnInvisibleRoom) {
    MultiplayerManager& manager = Started();
    auto open = HostOfARoom();  // a public room with the very same properties
    ASSERT_TRUE(Until([&] { return manager.currentRoomList.size() == 1; }));
    // This global choice, read by JoinRandomRoom, is what turns the search into the creation of an
    // invisible room.
    GameEnums::raceItem = RaceItem::PrivateRace;
    ASSERT_TRUE(manager.JoinRandomRoom(Race(), LobbyKeys()));
    ASSERT_TRUE(Until([&] { return client->InRoom(); }));
    const platform::Room& room = *client->CurrentRoom();
    EXPECT_NE(room.name, open->CurrentRoom()->name) << "the matching public room was not joined";
    EXPECT_FALSE(room.isVisible);
    EXPECT_EQ(room.PlayerCount(), 1);
    EXPECT_EQ(room.customProperties, Race());
    EXPECT_EQ(manager.customRoomProperties, Race());

    // Nobody finds it at random; by name it can be joined.
    GameEnums::raceItem = RaceItem::PlayWithMoney;
    auto searcher = NewClient("searcher");
    ASSERT_TRUE(Connected(*searcher));
    // Searches on the client directly. Two rooms now carry the same properties and have a free
    // seat, so only visibility can decide which one is found.
    ASSERT_TRUE(searcher->JoinRandomRoom(Race(), 2));
    ASSERT_TRUE(Until([&] { return searcher->InRoom(); }));
    EXPECT_EQ(searcher->CurrentRoom()->name, open->CurrentRoom()->name);
}

TEST_F(MultiplayerManagerTest, TwoSearchesInTheSameFrameEndInOneRoom) {
    MultiplayerManager& manager = Started();
    auto other = NewClient("other");
    ASSERT_TRUE(Connected(*other));
    // Both searches go through the manager in one frame; it works on whichever client is the
    // program's at the time of the call.
    ASSERT_TRUE(manager.JoinRandomRoom(Race(), LobbyKeys()));
    // Swapping the current client makes the same manager send the second search for the other
    // player. The first client is put back before any step runs.
    platform::RoomClient::SetCurrent(other.get());
    ASSERT_TRUE(manager.JoinRandomRoom(Race(), LobbyKeys()));
    platform::RoomClient::SetCurrent(client.get());
    ASSERT_TRUE(Until([&] { return client->InRoom() && other->InRoom(); }));
    EXPECT_EQ(client->CurrentRoom()->name, other->CurrentRoom()->name);
    // The second search ended in the room made by the first. Had both created one, each player
    // would sit alone and the count would be 2.
    EXPECT_EQ(service.RoomCount(), 1u);
    const platform::Room& room = *client->CurrentRoom();
    EXPECT_EQ(room.maxPlayers, 2);
    EXPECT_EQ(room.playerTtl, 120000);
    EXPECT_EQ(room.emptyRoomTtl, 0);
    EXPECT_TRUE(room.isVisible);
    EXPECT_TRUE(room.cleanupCacheOnLeave);
    EXPECT_EQ(room.lobbyKeys, LobbyKeys());
    EXPECT_EQ(GameConstants::LastRoomName.Get(), room.name);
    EXPECT_TRUE(log->Contains("Room Joined: " + room.name));
}

TEST_F(MultiplayerManagerTest, ALiveRoomIsNeverMatchedByAStagingSearch) {
    MultiplayerManager& manager = Started();
    auto live = HostOfARoom();
    // The live room is visible and has a free seat; only the properties differ, so they alone must
    // keep the search out of it.
    ASSERT_TRUE(manager.JoinRandomRoom(Race("STAGING"), LobbyKeys()));
    ASSERT_TRUE(Until([&] { return client->InRoom(); }));
    EXPECT_NE(client->CurrentRoom()->name, live->CurrentRoom()->name);
    EXPECT_EQ(client->CurrentRoom()->PlayerCount(), 1);
}

// The create-on-failure reaction stays for a random join that fails (one sent by other code).
TEST_F(MultiplayerManagerTest, AFailedRandomJoinCreatesTheRoomOnlyWithStoredPropertiesAndKeys) {
    // One row for each combination of stored properties and lobby keys, with whether a failed join
    // should then create a room. An empty key list counts as nothing stored.
    struct Case {
        const char* name;
        bool stored;
        std::vector<std::string> keys;
        bool creates;
    };
    for (const Case& c : {Case{"stored properties and keys", true, LobbyKeys(), true},
                          Case{"no stored properties", false, LobbyKeys(), false},
                          Case{"an empty key array", true, {}, false}}) {
        SCOPED_TRACE(c.name);
        MultiplayerManager& manager = Started();
        if (c.stored) manager.customRoomProperties = Race();
        manager.customLobbyProperties = c.keys;
        // Sent past the manager, whose own search does not end in this failure. No room is open,
        // so the join fails and the manager only hears of it.
        ASSERT_TRUE(client->JoinRandomRoom(Race(), 2));
        ASSERT_TRUE(Until([&] { return log->Contains("Random Room Joined Failed: "); }));
        // The failure line comes first and a create needs more steps to finish, so both outcomes
        // are judged only after these.
        sim.Step(30);
        EXPECT_EQ(client->InRoom(), c.creates);
        if (c.creates) {
            EXPECT_EQ(client->CurrentRoom()->customProperties, Race());
        }
        // Back to a clean start for the next case.
        if (client->InRoom()) client->LeaveRoom();
        ASSERT_TRUE(Until([&] { return !client->InRoom(); }));
        // The old manager has to be gone before Started() adds the next one, which would otherwise
        // destroy itself as a duplicate.
        platform::GameObject::Destroy(&manager.gameObject());
        objects.clear();
        sim.Step();
        // The wait for the failure line looks through the whole log; an old line left in it would
        // end the next case's wait at once.
        log->Clear();
    }
}

TEST_F(MultiplayerManagerTest, FailuresAreLoggedWithTheServiceMessage) {
    Started();
    ASSERT_TRUE(client->JoinRoom("no-such-room"));
    ASSERT_TRUE(Until([&] { return log->Contains("Room Joined Failed: "); }));
    auto host = HostOfARoom();
    platform::RoomOptions taken = MultiplayerManager::RaceRoomOptions(Race(), LobbyKeys());
    // The host already holds this name, so the service refuses the creation.
    ASSERT_TRUE(client->CreateRoom(host->CurrentRoom()->name, taken));
    ASSERT_TRUE(Until([&] { return log->Contains("Room creation failed: "); }));
    EXPECT_FALSE(client->InRoom());
    client->SimulateConnectionLoss();
    ASSERT_TRUE(Until([&] { return log->Contains("Disconnect due to cause of: "); }));
}

TEST_F(MultiplayerManagerTest, FollowsTheProgramsClientWhenItIsReplacedOrDestroyed) {
    MultiplayerManager& manager = Started();
    {
        auto interim = NewClient("interim");
        // The interim client was never connected, so IsConnected turning false shows that the
        // manager has moved on to it.
        platform::RoomClient::SetCurrent(interim.get());
        sim.Step();
        EXPECT_FALSE(manager.IsConnected()) << "works on the installed client";
    }  // destroyed while installed: it uninstalls itself and the manager lets go of it
    EXPECT_EQ(platform::RoomClient::Current(), nullptr);
    sim.Step();
    // With no client installed the call has to return false instead of reaching for the destroyed
    // one.
    EXPECT_FALSE(manager.JoinRandomRoom(Race(), LobbyKeys()));
    platform::RoomClient::SetCurrent(client.get());
    // The step lets the manager notice the client and listen to it before the host opens a room.
    sim.Step();
    auto host = HostOfARoom();
    ASSERT_TRUE(Until([&] { return manager.IsRoomExists(host->CurrentRoom()->name); }))
        << "listening to the client installed again";
}

// Runs each of its tests once for a pause and once for a lost focus, since either can mean that
// the player has left the game.
class MultiplayerManagerPauseTest : public MultiplayerManagerTest,
                                    public ::testing::WithParamInterface<int> {
protected:
    /// 0: the application pauses; 1: it loses the focus.
    void GoToBackground() {
        if (GetParam() == 0)
            platform::ApplicationEvents::paused.Raise(true);
        else
            platform::ApplicationEvents::focusChanged.Raise(false);
    }
    void ComeBack() {
        if (GetParam() == 0)
            platform::ApplicationEvents::paused.Raise(false);
        else
            platform::ApplicationEvents::focusChanged.Raise(true);
    }
};

TEST_P(MultiplayerManagerPauseTest, AloneInTheRoomNothingChanges) {
    MultiplayerManager& manager = Started();
    ASSERT_TRUE(manager.JoinRandomRoom(Race(), LobbyKeys()));
    ASSERT_TRUE(Until([&] { return client->InRoom(); }));
    GoToBackground();
    sim.Step(30);
    EXPECT_TRUE(client->IsMasterClient());
    // A hand-over with nobody to take it would leave an error in the log, while the master would
    // look the same either way.
    const auto lines = log->Lines();
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const auto& l) {
        return l.level == platform::LogLevel::Error;
    })) << "no hand-over was asked for";
}

TEST_P(MultiplayerManagerPauseTest, WithAnOpponentTheOpponentBecomesMaster) {
    MultiplayerManager& manager = Started();
    ASSERT_TRUE(manager.JoinRandomRoom(Race(), LobbyKeys()));
    ASSERT_TRUE(Until([&] { return client->InRoom(); }));
    auto opponent = NewClient("opponent");
    ASSERT_TRUE(Connected(*opponent));
    // The same options as the manager's search, so the opponent lands in the client's room instead
    // of creating one.
    ASSERT_TRUE(
        opponent->JoinRandomOrCreateRoom(MultiplayerManager::RaceRoomOptions(Race(), LobbyKeys())));
    // Waits for the client's own view of the room, because the manager decides by what its client
    // knows.
    ASSERT_TRUE(Until([&] { return client->CurrentRoom()->ActivePlayerCount() == 2; }));
    ASSERT_TRUE(client->IsMasterClient());
    ComeBack();  // coming back to the front hands nothing over
    sim.Step(5);
    EXPECT_TRUE(client->IsMasterClient());
    GoToBackground();
    ASSERT_TRUE(Until([&] { return opponent->IsMasterClient(); }));
    // Both sides must agree: the opponent sees itself as master and the client has learned the
    // same actor number.
    EXPECT_EQ(client->MasterClientId(), opponent->LocalActorNumber());
}

INSTANTIATE_TEST_SUITE_P(PauseOrFocus, MultiplayerManagerPauseTest, ::testing::Values(0, 1));

}  // namespace
}  // namespace Korvane::Tests
