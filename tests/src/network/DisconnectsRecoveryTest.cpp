/*
 * Covers the recovery from a lost connection in two parts. The first feeds hand-made rooms to
 * Choose and checks whether it picks a plain reconnect or a reconnect with rejoin. The second
 * drops real clients of an in-process service and waits for the static events, flags and log lines
 * that follow. The outcome there depends mostly on who else is in the room: an active opponent
 * leads to a rejoin, while a player alone reconnects and then asks for the room by its stored
 * name.
 */
#include "NetworkFixture.h"
#include "core/GameConstants.h"
#include "platform/engine/CapturingLogSink.h"

#include <gtest/gtest.h>

namespace Korvane::Tests {
namespace {

using platform::ClientState;
using Recovery = DisconnectsRecovery::Recovery;

// ---- the decision ----

platform::Room LostRoom(int playerTtl, int emptyRoomTtl, std::vector<bool> othersInactive) {
    // Actor 1 is the local player and the others are numbered from 2. For {true, false} the room
    // holds the local player, an inactive actor 2 and an active actor 3.
    platform::Room room;
    room.name = "race";
    room.playerTtl = playerTtl;
    room.emptyRoomTtl = emptyRoomTtl;
    room.players[1] = platform::RoomPlayer{1, "me", {}, false, true};
    int actor = 2;
    for (bool inactive : othersInactive) {
        room.players[actor] = platform::RoomPlayer{actor, "other", {}, inactive, false};
        ++actor;
    }
    return room;
}

TEST(DisconnectsRecoveryChoice, FollowsTheChecksOnTheLostRoom) {
    struct Case {
        const char* name;
        int playerTtl, emptyRoomTtl;
        std::vector<bool> othersInactive;
        bool skip, persistence;
        int minTime;
        Recovery expected;
    };
    // Both limits are strict: with a minimum of 5000, a player ttl of 5000 is too short and 5001
    // is enough, while -1 stands for no limit. The empty-room ttl matters when all the others are
    // inactive, and persistence makes up for a short one. A single active opponent is enough to
    // rejoin even if the empty-room ttl is 0.
    const Case cases[] = {
        {"defaults, the opponent active",
         120000,
         0,
         {false},
         false,
         false,
         0,
         Recovery::ReconnectAndRejoin},
        {"defaults, the opponent inactive",
         120000,
         0,
         {true},
         false,
         false,
         0,
         Recovery::Reconnect},
        {"defaults, alone", 120000, 0, {}, false, false, 0, Recovery::Reconnect},
        {"skip the checks, alone with a short ttl",
         1000,
         0,
         {},
         true,
         false,
         5000,
         Recovery::ReconnectAndRejoin},
        {"player ttl at the minimum",
         5000,
         60000,
         {false},
         false,
         false,
         5000,
         Recovery::Reconnect},
        {"player ttl just above it",
         5001,
         0,
         {false},
         false,
         false,
         5000,
         Recovery::ReconnectAndRejoin},
        {"player ttl 0 with minimum 0", 0, 0, {false}, false, false, 0, Recovery::Reconnect},
        {"player ttl forever is never too short",
         -1,
         0,
         {false},
         false,
         false,
         5000,
         Recovery::ReconnectAndRejoin},
        {"others inactive, empty ttl at the minimum",
         120000,
         5000,
         {true, true},
         false,
         false,
         5000,
         Recovery::Reconnect},
        {"others inactive, empty ttl above it",
         120000,
         5001,
         {true},
         false,
         false,
         5000,
         Recovery::ReconnectAndRejoin},
        {"others inactive, persistence",
         120000,
         0,
         {true},
         false,
         true,
         0,
         Recovery::ReconnectAndRejoin},
        {"one of two others active",
         120000,
         0,
         {true, false},
         false,
         false,
         0,
         Recovery::ReconnectAndRejoin},
    };
    for (const Case& c : cases) {
        const platform::Room room = LostRoom(c.playerTtl, c.emptyRoomTtl, c.othersInactive);
        // The 1 is the local actor number set in LostRoom, which lets Choose tell the local player
        // from the others.
        EXPECT_EQ(DisconnectsRecovery::Choose(&room, 1, c.skip, c.persistence, c.minTime),
                  c.expected)
            << c.name;
    }
    // Without a room there is no seat to go back to, so a plain reconnect is left.
    EXPECT_EQ(DisconnectsRecovery::Choose(nullptr, 0, false, false, 0), Recovery::Reconnect);
}

// ---- the recovery on the in-process service ----

class DisconnectsRecoveryTest : public NetworkFixture {
protected:
    // The counters are subscribed before the manager and the recovery exist, so no early event is
    // missed. A test body starts with the client in the lobby.
    void SetUp() override {
        NetworkFixture::SetUp();
        subscriptions.push_back(
            {&DisconnectsRecovery::OnReconnection,
             DisconnectsRecovery::OnReconnection.Subscribe([this] { ++reconnections; })});
        subscriptions.push_back(
            {&DisconnectsRecovery::OnRejoinRoomSuccess,
             DisconnectsRecovery::OnRejoinRoomSuccess.Subscribe([this] { ++rejoinSuccesses; })});
        subscriptions.push_back(
            {&DisconnectsRecovery::OnRejoinRoomFailed,
             DisconnectsRecovery::OnRejoinRoomFailed.Subscribe([this] { ++rejoinFailures; })});
        manager = AddManager();
        recovery = AddRecovery();
        EXPECT_TRUE(Until([&] { return client->InLobby(); }));
    }
    // The events are static and the handlers hold a pointer to this fixture. Left subscribed, they
    // would be called by the next test on an object that no longer exists.
    void TearDown() override {
        for (auto& [event, id] : subscriptions)
            event->Unsubscribe(id);
        NetworkFixture::TearDown();
    }

    /// The local player and an opponent in one race room.
    std::unique_ptr<platform::RoomClient> InARaceWithAnOpponent() {
        // The opponent asks for the same race properties and so ends up in the same room. The wait
        // also covers the player count, because a client can be in the room before it has heard of
        // the other player.
        EXPECT_TRUE(manager->JoinRandomRoom(Race(), LobbyKeys()));
        auto opponent = NewClient("opponent");
        EXPECT_TRUE(Connected(*opponent));
        EXPECT_TRUE(opponent->JoinRandomOrCreateRoom(
            Race(), MultiplayerManager::RaceRoomOptions(Race(), LobbyKeys())));
        EXPECT_TRUE(Until([&] {
            return client->InRoom() && opponent->InRoom() &&
                   client->CurrentRoom()->ActivePlayerCount() == 2;
        }));
        return opponent;
    }

    MultiplayerManager* manager = nullptr;
    DisconnectsRecovery* recovery = nullptr;
    int reconnections = 0, rejoinSuccesses = 0, rejoinFailures = 0;
    // Pairs each event with the id it returned, which TearDown needs to unsubscribe.
    std::vector<std::pair<platform::Event<>*, platform::SubscriptionId>> subscriptions;
    platform::ScopedLogCapture log;
};

TEST_F(DisconnectsRecoveryTest, ADropWithTheOpponentThereRejoinsTheSameSeatOnTheNextFrame) {
    // The opponent's client is held until the test ends. It keeps an active player in the room,
    // and this is what makes the recovery choose the rejoin.
    auto opponent = InARaceWithAnOpponent();
    const std::string name = client->CurrentRoom()->name;
    const int actor = client->LocalActorNumber();
    // Both start with the opposite of the expected value, so a listener that was never called
    // fails the checks.
    bool pendingInCallback = false, requestedInCallback = true;
    const auto listener = client->disconnected.Subscribe([&](platform::DisconnectCause) {
        pendingInCallback = recovery->pendingAction;
        requestedInCallback = recovery->rejoinCalled || recovery->reconnectCalled;
    });
    client->SimulateConnectionLoss();
    // Catches the moment between the request and its success: pendingAction, the cause and
    // wasInRoom are already cleared, while rejoinCalled stays set until the client is back in the
    // room.
    ASSERT_TRUE(Until([&] { return recovery->rejoinCalled; }));
    EXPECT_TRUE(pendingInCallback);
    EXPECT_FALSE(requestedInCallback) << "handled after the service's callback, not inside it";
    EXPECT_TRUE(log->Contains("OnStateChanged from Joined to Disconnected"));
    EXPECT_FALSE(recovery->pendingAction);
    EXPECT_EQ(recovery->lastDisconnectCause, platform::DisconnectCause::None);
    EXPECT_FALSE(recovery->wasInRoom);
    ASSERT_TRUE(Until([&] { return client->InRoom(); }));
    EXPECT_EQ(client->CurrentRoom()->name, name);
    // The same actor number shows that the old seat was taken back and the player did not join as
    // somebody new.
    EXPECT_EQ(client->LocalActorNumber(), actor);
    EXPECT_FALSE(recovery->rejoinCalled);
    EXPECT_TRUE(log->Contains("Rejoin successful"));
    EXPECT_EQ(rejoinSuccesses, 1);
    EXPECT_EQ(reconnections, 0);
    EXPECT_EQ(opponent->CurrentRoom()->ActivePlayerCount(), 2);
    // The listener refers to local variables, so it has to go before they do.
    client->disconnected.Unsubscribe(listener);
}

TEST_F(DisconnectsRecoveryTest, ADropAloneReconnectsAndTheRejoinByNameFailsWithTheRoom) {
    // Nobody else joins, and the room has an empty-room ttl of 0. The recovery therefore picks the
    // plain reconnect, and the later request by name finds the room gone.
    ASSERT_TRUE(manager->JoinRandomRoom(Race(), LobbyKeys()));
    ASSERT_TRUE(Until([&] { return client->InRoom(); }));
    client->SimulateConnectionLoss();
    ASSERT_TRUE(Until([&] { return reconnections == 1; }));
    EXPECT_TRUE(log->Contains("Reconnect successful"));
    EXPECT_TRUE(log->Contains("Rejoin Room")) << "the seat in LastRoomName is asked for";
    ASSERT_TRUE(Until([&] { return rejoinFailures == 1; }));
    EXPECT_FALSE(log->Contains("Quick rejoin failed")) << "no reconnect-and-rejoin was tried";
    EXPECT_EQ(rejoinSuccesses, 0);
    ASSERT_TRUE(Until([&] { return client->InLobby(); })) << "the manager goes back to the lobby";
}

TEST_F(DisconnectsRecoveryTest, APlainReconnectBringsThePlayerBackByTheLastRoomName) {
    auto opponent = InARaceWithAnOpponent();
    const std::string name = client->CurrentRoom()->name;
    // The race room has a player ttl of 120000 too, and the ttl must be greater than the minimum.
    // The recovery therefore reconnects plainly although the opponent is still there.
    recovery->minTimeRequiredToRejoin = 120000;  // the player ttl counts as too short
    client->SimulateConnectionLoss();
    ASSERT_TRUE(Until([&] { return reconnections == 1; }));
    ASSERT_TRUE(Until([&] { return client->InRoom(); }));
    EXPECT_EQ(client->CurrentRoom()->name, name);
    EXPECT_EQ(rejoinSuccesses, 1);
    EXPECT_EQ(rejoinFailures, 0);
    // Gives a lobby join that is still waiting thirty frames in which it could wrongly pull the
    // player out of the room.
    sim.Step(30);
    EXPECT_TRUE(client->InRoom()) << "the lobby join waited and then stood back";
}

TEST_F(DisconnectsRecoveryTest, AFailedReconnectAndRejoinTriesAgainUntilTheServiceIsBack) {
    auto opponent = InARaceWithAnOpponent();
    const int actor = client->LocalActorNumber();
    // Drops the connection and also makes the following attempts fail. The first attempt is a
    // rejoin because the opponent was active; its failure leads on to the plain reconnect.
    service.SetOnline(false);
    ASSERT_TRUE(Until([&] { return log->Contains("Rejoin failed, client disconnected"); }));
    ASSERT_TRUE(Until([&] { return log->Contains("Reconnect failed, client disconnected"); }))
        << "the next attempt is a plain reconnect";
    service.SetOnline(true);
    ASSERT_TRUE(Until([&] { return reconnections == 1; }));
    // Waits for either outcome, so that a player who wrongly ends up in a room fails the next
    // check instead of running into a timeout.
    ASSERT_TRUE(Until([&] { return rejoinFailures == 1 || client->InRoom(); }));
    // The rooms went with the service: back in the lobby, nothing else pending.
    EXPECT_FALSE(client->InRoom());
    ASSERT_TRUE(Until([&] { return client->InLobby(); }));
    EXPECT_FALSE(recovery->rejoinCalled || recovery->reconnectCalled || recovery->pendingAction);
    (void)actor;
}

TEST_F(DisconnectsRecoveryTest, ARefusedRejoinRaisesTheFailureWithTheServiceCode) {
    ASSERT_TRUE(manager->JoinRandomRoom(Race(), LobbyKeys()));
    ASSERT_TRUE(Until([&] { return client->InRoom(); }));
    // Without this flag a player alone would get the plain reconnect. With it the rejoin is tried
    // and the service refuses it, which reaches the failure path.
    recovery->skipRejoinChecks = true;  // rejoin although the room closes with its last player
    client->SimulateConnectionLoss();
    ASSERT_TRUE(Until([&] { return rejoinFailures == 1; }));
    EXPECT_TRUE(log->Contains("Quick rejoin failed with error code: 4212 & error message: "));
    EXPECT_FALSE(recovery->rejoinCalled);
    // The connection itself came back, but a refused rejoin must not also count as a plain
    // reconnection.
    EXPECT_EQ(reconnections, 0);
}

TEST_F(DisconnectsRecoveryTest, AnyFailedJoinByNameRaisesTheFailure) {
    // No connection was lost here: a failed join by name raises the same event, but without the
    // log line of the quick rejoin.
    ASSERT_TRUE(manager->JoinRoomWithName("no-such-room"));
    ASSERT_TRUE(Until([&] { return rejoinFailures == 1; }));
    EXPECT_FALSE(log->Contains("Quick rejoin failed"));
}

TEST_F(DisconnectsRecoveryTest, ADisconnectAskedForIsNotUndone) {
    client->Disconnect();
    ASSERT_TRUE(Until([&] { return client->State() == ClientState::Disconnected; }));
    // Sixty frames give an unwanted reconnect the chance to show itself.
    sim.Step(60);
    EXPECT_EQ(client->State(), ClientState::Disconnected);
    EXPECT_FALSE(recovery->reconnectCalled);
}

TEST_F(DisconnectsRecoveryTest, ADroppedLobbyReconnectsAndRaisesOnReconnection) {
    // The client is in the lobby and has no room, so the plain reconnect applies. Its flag must be
    // cleared again once it has succeeded.
    client->SimulateConnectionLoss();
    ASSERT_TRUE(Until([&] { return reconnections == 1; }));
    ASSERT_TRUE(Until([&] { return client->InLobby(); }));
    EXPECT_FALSE(recovery->reconnectCalled);
}

}  // namespace
}  // namespace Korvane::Tests
