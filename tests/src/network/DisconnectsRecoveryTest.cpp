/*
 * Checks how a dropped room connection is restored: first the pure decisions, then whole
 * recoveries on an in-process service. After a drop the recovery component picks either a combined
 * reconnect and rejoin, or a plain reconnect that may be followed by a rejoin using the last room
 * name. Static events report the outcome, and the fixture counts them. A last group keeps the
 * service offline and measures the growing pauses between tries.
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
    // Builds the room as it was at the drop. The local player has actor number 1, the number later
    // passed to Choose, and the others follow from 2, with one flag each for being inactive.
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
    // The rows pin down the rules. The player ttl must be strictly above the minimum, so 5000
    // against 5000 fails and 5001 passes, while a negative ttl never runs out. Then one active
    // opponent is enough; with none, persistence or an empty room ttl above the minimum is needed.
    // A player alone counts as having no active opponent. Skipping the checks overrides all of
    // this.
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
        EXPECT_EQ(DisconnectsRecovery::Choose(&room, 1, c.skip, c.persistence, c.minTime),
                  c.expected)
            << c.name;
    }
    // Without a lost room there is no seat to return to, so a plain reconnect is the only choice.
    EXPECT_EQ(DisconnectsRecovery::Choose(nullptr, 0, false, false, 0), Recovery::Reconnect);
}

TEST(DisconnectsRecoveryRetryDelay, DoublesFromAQuarterSecondToFourWithinTheJitter) {
    struct Case {
        int failedTries;
        double jitter;
        double expected;  ///< s
    };
    // The delay is 0.25 s doubled for each further failure and capped at 4 s, then changed by up
    // to 20 percent. Three failures with jitter 0.5 give 1 * 1.1 = 1.1. Jitter outside -1 to 1 is
    // clamped, so 7 acts as 1 and turns 4 into 4.8. The row with 100000 failures shows that the
    // doubling does not overflow.
    const Case cases[] = {
        {0, 0, 0},   {1, 0, 0.25}, {2, 0, 0.5},    {3, 0, 1},   {4, 0, 2},
        {5, 0, 4},   {6, 0, 4},    {100000, 0, 4}, {1, 1, 0.3}, {1, -1, 0.2},
        {6, 1, 4.8}, {6, -1, 3.2}, {3, 0.5, 1.1},  {5, 7, 4.8}, {2, -7, 0.4},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DisconnectsRecovery::RetryDelay(c.failedTries, c.jitter), c.expected, 1e-12)
            << c.failedTries << " failed tries, jitter " << c.jitter;
}

// ---- the recovery on the in-process service ----

class DisconnectsRecoveryTest : public NetworkFixture {
protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        // Subscribed before the manager and the recovery are added, so that no event raised while
        // they start up is missed.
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
    void TearDown() override {
        // The events are static and the handlers capture this fixture, so a handler left behind
        // would later write to a destroyed object.
        for (auto& [event, id] : subscriptions)
            event->Unsubscribe(id);
        NetworkFixture::TearDown();
    }

    /// The local player and an opponent in one race room.
    std::unique_ptr<platform::RoomClient> InARaceWithAnOpponent() {
        EXPECT_TRUE(manager->JoinRandomRoom(Race(), LobbyKeys()));
        auto opponent = NewClient("opponent");
        EXPECT_TRUE(Connected(*opponent));
        EXPECT_TRUE(opponent->JoinRandomOrCreateRoom(
            MultiplayerManager::RaceRoomOptions(Race(), LobbyKeys())));
        // Both being in a room is not enough: the local client must also see two active players,
        // since the recovery's choice depends on the opponent it knows of.
        EXPECT_TRUE(Until([&] {
            return client->InRoom() && opponent->InRoom() &&
                   client->CurrentRoom()->ActivePlayerCount() == 2;
        }));
        // The caller has to hold on to the returned client. Dropping it destroys the opponent, and
        // with it the active player that makes a direct rejoin possible.
        return opponent;
    }

    MultiplayerManager* manager = nullptr;
    DisconnectsRecovery* recovery = nullptr;
    int reconnections = 0, rejoinSuccesses = 0, rejoinFailures = 0;
    std::vector<std::pair<platform::Event<>*, platform::SubscriptionId>> subscriptions;
    platform::ScopedLogCapture log;
};

TEST_F(DisconnectsRecoveryTest, ADropWithTheOpponentThereRejoinsTheSameSeatOnTheNextFrame) {
    auto opponent = InARaceWithAnOpponent();
    const std::string name = client->CurrentRoom()->name;
    const int actor = client->LocalActorNumber();
    // Both start with the opposite of the expected value, so the test also fails if the callback
    // never runs.
    bool pendingInCallback = false, requestedInCallback = true;
    const auto listener = client->disconnected.Subscribe([&](platform::DisconnectCause) {
        pendingInCallback = recovery->pendingAction;
        requestedInCallback = recovery->rejoinCalled || recovery->reconnectCalled;
    });
    client->SimulateConnectionLoss();
    ASSERT_TRUE(Until([&] { return recovery->rejoinCalled; }));
    EXPECT_TRUE(pendingInCallback);
    EXPECT_FALSE(requestedInCallback) << "handled after the service's callback, not inside it";
    EXPECT_TRUE(log->Contains("OnStateChanged from Joined to Disconnected"));
    // The pending flag, the cause and the room flag are used up when the rejoin is requested, so
    // the same drop cannot be handled twice.
    EXPECT_FALSE(recovery->pendingAction);
    EXPECT_EQ(recovery->lastDisconnectCause, platform::DisconnectCause::None);
    EXPECT_FALSE(recovery->wasInRoom);
    ASSERT_TRUE(Until([&] { return client->InRoom(); }));
    EXPECT_EQ(client->CurrentRoom()->name, name);
    // The same actor number shows that the old seat was resumed; joining as a new player would
    // have given another number.
    EXPECT_EQ(client->LocalActorNumber(), actor);
    EXPECT_FALSE(recovery->rejoinCalled);
    EXPECT_TRUE(log->Contains("Rejoin successful"));
    EXPECT_EQ(rejoinSuccesses, 1);
    // The two paths raise different events: a direct rejoin reports only its own success and does
    // not count as a reconnection.
    EXPECT_EQ(reconnections, 0);
    EXPECT_EQ(opponent->CurrentRoom()->ActivePlayerCount(), 2);
    // The client belongs to the fixture and outlives this test body, while the listener refers to
    // local variables.
    client->disconnected.Unsubscribe(listener);
}

TEST_F(DisconnectsRecoveryTest, ADropAloneReconnectsAndTheRejoinByNameFailsWithTheRoom) {
    ASSERT_TRUE(manager->JoinRandomRoom(Race(), LobbyKeys()));
    ASSERT_TRUE(Until([&] { return client->InRoom(); }));
    client->SimulateConnectionLoss();
    // With nobody else in the room the choice is a plain reconnect. Its event comes first, and
    // only then is the room asked for by name, which fails because the room closed when its last
    // player left.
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
    // The ttl has to exceed the minimum, so being equal to it is already enough to rule out the
    // direct rejoin.
    recovery->minTimeRequiredToRejoin = 120000;  // the player ttl counts as too short
    client->SimulateConnectionLoss();
    ASSERT_TRUE(Until([&] { return reconnections == 1; }));
    ASSERT_TRUE(Until([&] { return client->InRoom(); }));
    EXPECT_EQ(client->CurrentRoom()->name, name);
    EXPECT_EQ(rejoinSuccesses, 1);
    EXPECT_EQ(rejoinFailures, 0);
    // Thirty more frames give a postponed lobby join the chance to run, which would take the
    // player out of the room again.
    sim.Step(30);
    EXPECT_TRUE(client->InRoom()) << "the lobby join waited and then stood back";
}

TEST_F(DisconnectsRecoveryTest, AFailedReconnectAndRejoinTriesAgainUntilTheServiceIsBack) {
    auto opponent = InARaceWithAnOpponent();
    const int actor = client->LocalActorNumber();
    service.SetOnline(false);
    // The opponent was there, so the first attempt is the combined one. Its failure must lead to
    // the plain reconnect checked next, and not to the same attempt again.
    ASSERT_TRUE(Until([&] { return log->Contains("Rejoin failed, client disconnected"); }));
    ASSERT_TRUE(Until([&] { return log->Contains("Reconnect failed, client disconnected"); }))
        << "the next attempt is a plain reconnect";
    service.SetOnline(true);
    ASSERT_TRUE(Until([&] { return reconnections == 1; }));
    // Stops at either outcome so that a wrong one shows up at once; the check below accepts only
    // the failure.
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
    recovery->skipRejoinChecks = true;  // rejoin although the room closes with its last player
    client->SimulateConnectionLoss();
    ASSERT_TRUE(Until([&] { return rejoinFailures == 1; }));
    EXPECT_TRUE(log->Contains("Quick rejoin failed with error code: 4212 & error message: "));
    EXPECT_FALSE(recovery->rejoinCalled);
    // The connection was regained as part of the rejoin attempt, so the refusal is reported
    // without a separate reconnection event.
    EXPECT_EQ(reconnections, 0);
}

TEST_F(DisconnectsRecoveryTest, AnyFailedJoinByNameRaisesTheFailure) {
    // No connection was lost here. The failure event also covers an ordinary join by name, but the
    // message about a quick rejoin belongs to the recovery path alone.
    ASSERT_TRUE(manager->JoinRoomWithName("no-such-room"));
    ASSERT_TRUE(Until([&] { return rejoinFailures == 1; }));
    EXPECT_FALSE(log->Contains("Quick rejoin failed"));
}

TEST_F(DisconnectsRecoveryTest, ADisconnectAskedForIsNotUndone) {
    client->Disconnect();
    ASSERT_TRUE(Until([&] { return client->State() == ClientState::Disconnected; }));
    // Sixty frames leave ample time for an unwanted reconnect, since a first try after a drop
    // comes within a frame or two.
    sim.Step(60);
    EXPECT_EQ(client->State(), ClientState::Disconnected);
    EXPECT_FALSE(recovery->reconnectCalled);
}

TEST_F(DisconnectsRecoveryTest, ADroppedLobbyReconnectsAndRaisesOnReconnection) {
    client->SimulateConnectionLoss();
    ASSERT_TRUE(Until([&] { return reconnections == 1; }));
    ASSERT_TRUE(Until([&] { return client->InLobby(); }));
    EXPECT_FALSE(recovery->reconnectCalled);
}

TEST_F(DisconnectsRecoveryTest, AReconnectWithoutASeatAsksForNoRejoin) {
    // The stored name can outlive the run that wrote it. The client was only in the lobby when it
    // dropped, so the name alone must not trigger a rejoin.
    GameConstants::LastRoomName = "a-room-of-an-earlier-run";
    client->SimulateConnectionLoss();
    ASSERT_TRUE(Until([&] { return reconnections == 1; }));
    ASSERT_TRUE(Until([&] { return client->InLobby(); }));
    EXPECT_FALSE(log->Contains("no seat held"));
    EXPECT_FALSE(log->Contains("Rejoin Room"));
    EXPECT_EQ(rejoinFailures, 0);
}

// ---- the service staying down ----

class DisconnectsRecoveryBackOffTest : public DisconnectsRecoveryTest {
protected:
    void SetUp() override {
        DisconnectsRecoveryTest::SetUp();
        // Each departure from Disconnected counts as one try, whether it is a plain reconnect or a
        // combined rejoin, and its time is noted.
        tracker = client->stateChanged.Subscribe([this](ClientState from, ClientState) {
            if (from == ClientState::Disconnected) tries.push_back(Now());
        });
    }
    void TearDown() override {
        // Removed before the base fixture shuts down, while the client still exists, so that
        // closing it adds no further entries.
        client->stateChanged.Unsubscribe(tracker);
        DisconnectsRecoveryTest::TearDown();
    }
    double Now() { return sim.engine().time.unscaledTime; }
    /// The gaps between tries follow the delays, each within its jitter; `frames` of slack for
    /// the time a try takes to fail and the wait's rounding up to a frame.
    void ExpectBackedOff(int frames = 3) {
        // Gap i follows the i-th failure of the series, so tries has to start with the series'
        // first attempt. The first gap must last 0.2 to 0.3 s plus the slack, the second 0.4 to
        // 0.6 s. With fewer than two tries nothing is compared, so callers check the count
        // themselves where it matters.
        for (size_t i = 1; i < tries.size(); ++i) {
            const double gap = tries[i] - tries[i - 1];
            EXPECT_GE(gap, DisconnectsRecovery::RetryDelay(static_cast<int>(i), -1)) << "try " << i;
            EXPECT_LE(gap, DisconnectsRecovery::RetryDelay(static_cast<int>(i), 1) +
                               frames * sim.FrameSeconds())
                << "try " << i;
        }
    }

    platform::SubscriptionId tracker = 0;
    std::vector<double> tries;  ///< s, when each connection attempt left the disconnected state
};

TEST_F(DisconnectsRecoveryBackOffTest, TriesPauseLongerUpToTheCapAndAreLoggedOncePerChange) {
    service.SetOnline(false);
    // For the lower bound take the longest pauses: 0.3 + 0.6 + 1.2 + 2.4 + 4.8 = 9.3 s, then 4.8 s
    // each. Ten more fit into the remaining 50.7 s, which makes about 16 tries; 14 leaves room for
    // the frames that each failing try needs.
    sim.Simulate(60);
    // 1 + 5 growing pauses (at least 6.2 s) + pauses of at least 3.2 s: at most 22 tries.
    EXPECT_GE(tries.size(), 14u) << "the tries go on";
    EXPECT_LE(tries.size(), 22u) << "without pauses a try every frame or two";
    ExpectBackedOff();
    EXPECT_GE(recovery->failedTries + 1, static_cast<int>(tries.size()))
        << "the last may be on its way";
    // Messages follow changes of state, not tries. However many attempts the minute holds, each of
    // these lines may appear only once, so a long outage does not flood the log.
    EXPECT_EQ(log->Count("room service unreachable, retrying"), 1u);
    EXPECT_EQ(log->Count("Reconnect failed, client disconnected"), 1u);
    EXPECT_EQ(log->Count("room service not reachable"), 1u);
    EXPECT_EQ(log->Count("OnStateChanged from"), 2u) << "the drop and the first failed try";
    EXPECT_EQ(log->Count("Disconnect due to cause of"), 2u);
    EXPECT_EQ(log->Count("room service reached"), 0u);

    service.SetOnline(true);
    const size_t before = tries.size();
    // The longest possible pause is 4 * 1.2 = 4.8 s, so one more second is enough for the try that
    // is already due to come and succeed.
    ASSERT_TRUE(
        Until([&] { return client->InLobby(); }, DisconnectsRecovery::RetryDelay(1000, 1) + 1));
    EXPECT_EQ(tries.size(), before + 1) << "the next try reaches the service";
    EXPECT_EQ(reconnections, 1);
    // Going back to zero makes the next outage start with short pauses again.
    EXPECT_EQ(recovery->failedTries, 0);
    EXPECT_EQ(log->Count("room service reached"), 1u);
    EXPECT_EQ(log->Count("Reconnect successful"), 1u);
}

TEST_F(DisconnectsRecoveryBackOffTest, AReachedServiceStartsTheNextSeriesAtTheShortestPause) {
    service.SetOnline(false);
    // Long enough to reach the 4 s cap: even the longest first four pauses add up to only 4.5 s.
    // Were the count not reset, the next series would visibly begin with long gaps.
    sim.Simulate(20);
    service.SetOnline(true);
    ASSERT_TRUE(Until([&] { return client->InLobby(); }));
    // Drops the first series, so that the indexes used by ExpectBackedOff start again with the new
    // one.
    tries.clear();
    const double downAt = Now();
    service.SetOnline(false);
    sim.Simulate(2);
    // Three tries fit into 2 s even with the longest jitter: at about 0, 0.3 and 0.9 s.
    ASSERT_GE(tries.size(), 3u);
    EXPECT_LE(tries[0] - downAt, 2 * sim.FrameSeconds()) << "a fresh drop is tried at once";
    ExpectBackedOff();
    // One line for each of the two outages: the once-only logging starts anew after the service
    // has been reached.
    EXPECT_EQ(log->Count("room service unreachable, retrying"), 2u);
    EXPECT_EQ(log->Count("Reconnect failed, client disconnected"), 2u);
}

TEST_F(DisconnectsRecoveryBackOffTest, ARaceDroppedWithTheServiceRejoinsOnceThenBacksOff) {
    auto opponent = InARaceWithAnOpponent();
    // Forgets the connection made during set-up. The combined rejoin becomes the first entry, and
    // the plain reconnects after it must keep to the same growing pauses.
    tries.clear();
    service.SetOnline(false);
    sim.Simulate(60);
    EXPECT_LE(tries.size(), 22u);
    ExpectBackedOff();
    // Only the first try asks for the seat directly. Once it fails, the rest are plain reconnects,
    // and their failure is logged a single time too.
    EXPECT_EQ(log->Count("Rejoin failed, client disconnected"), 1u);
    EXPECT_EQ(log->Count("Reconnect failed, client disconnected"), 1u);
    EXPECT_EQ(log->Count("room service unreachable, retrying"), 1u);
    service.SetOnline(true);
    ASSERT_TRUE(
        Until([&] { return rejoinFailures == 1; }, DisconnectsRecovery::RetryDelay(1000, 1) + 1))
        << "back on the master, the seat of the vanished room is asked for";
    EXPECT_EQ(reconnections, 1);
    EXPECT_EQ(log->Count("room service reached"), 1u);
}

}  // namespace
}  // namespace Korvane::Tests
