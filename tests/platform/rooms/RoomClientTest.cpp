// The room client on the in-process service, in simulated time: delivery on the next frame, the
// connection's states and causes, time-to-live timers at their real lengths, the lobby, scene
// sync, the serialisation tick and the awaitable joins.
#include "platform/engine/CapturingLogSink.h"
#include "platform/engine/Simulation.h"
#include "platform/engine/Task.h"
#include "platform/rooms/LoopbackBackend.h"
#include "platform/rooms/LoopbackService.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomProtocol.h"

#include <gtest/gtest.h>

#include "RoomWatch.h"

namespace platform::test {
namespace {

using rooms::matchmaking::ROOM_UNAVAILABLE;
using rooms::matchmaking::SEAT_EXPIRED;

// Builds options for a room with two seats. Both time-to-live values are in milliseconds, so
// 120000 is two minutes. Each custom property set here is also named in lobbyKeys, which lets
// TheLobbyFollowsItsRooms compare a list entry's properties with this whole set.
RoomOptions TwoPlayers(int playerTtl = 0, int emptyRoomTtl = 0) {
    RoomOptions o;
    o.maxPlayers = 2;
    o.playerTtl = playerTtl;
    o.emptyRoomTtl = emptyRoomTtl;
    // The value's C++ type is part of the property: a bare 0 would be an int instead of a byte,
    // and 100.0 without the f a double instead of a float.
    o.customProperties = {{"rm", uint8_t{0}}, {"ra", 100.0f}, {"isg", "LIVE"}, {"vt", uint8_t{1}}};
    o.lobbyKeys = {"rm", "ra", "isg", "vt"};
    return o;
}

// The service as it is before it has seen a cut connection: the seat's player still looks
// connected, so the first `refusals` rejoins are refused as the real service refuses them.
class RefusingRejoins : public rooms::RoomBackend {
public:
    RefusingRejoins(LoopbackService& service, int refusals)
        : inner(service), refusalsLeft(refusals) {}
    void Attach(Engine& engine) override { inner.Attach(engine); }
    void Connect() override { inner.Connect(); }
    // Steps in for Rejoin requests alone; creating and joining by other methods goes straight to
    // the service. A refused rejoin does not reach the inner backend, so the seat it asks for
    // stays as it was.
    void Join(rooms::Channel channel, rooms::MatchRequest request) override {
        if (request.method == rooms::MatchRequest::Method::Rejoin) {
            ++rejoinsAsked;
            // Testing for non-zero makes -1 refuse without end, since counting down from -1 moves
            // away from zero. Starting at 3, asks one to three are refused and the fourth goes
            // through.
            if (refusalsLeft != 0) {
                --refusalsLeft;
                // The refusal is queued for the next Poll instead of being answered here, so the
                // client gets it as it gets other answers, outside its own call. It carries the
                // channel of the request it answers.
                refused.push_back(rooms::JoinFailed{channel, rooms::matchmaking::SEAT_EXPIRED,
                                                    "reconnection token invalid or expired"});
                return;
            }
        }
        inner.Join(channel, std::move(request));
    }
    void Send(rooms::Channel channel, rooms::ClientRequest request) override {
        inner.Send(channel, std::move(request));
    }
    void Close(rooms::Channel channel, rooms::CloseMode mode) override {
        inner.Close(channel, mode);
    }
    void Disconnect() override { inner.Disconnect(); }
    void QueryOnline() override { inner.QueryOnline(); }
    // Hands over the service's own events first and the queued refusals after them.
    void Poll(std::vector<rooms::BackendEvent>& out) override {
        inner.Poll(out);
        for (rooms::JoinFailed& failure : refused)
            out.emplace_back(std::move(failure));
        // The entries have been moved from, and without the clear they would be delivered again at
        // the next Poll.
        refused.clear();
    }
    double LocalMillis() const override { return inner.LocalMillis(); }

    // Counts refused and forwarded rejoins alike, so a success after three refusals reads 4.
    int rejoinsAsked = 0;

private:
    LoopbackBackend inner;
    int refusalsLeft;  ///< -1: every one
    std::vector<rooms::JoinFailed> refused;
};

// Each test gets its own simulation, service and list of clients. Until and the Simulate calls are
// what move time on: requests are made between them, and the answers turn up in a peer's client
// state and in the lists its RoomWatch keeps. Those lists grow for the whole life of the peer,
// which is why tests wait for a size of 2 when something happens a second time.
class RoomClientTest : public ::testing::Test {
protected:
    // The watch is declared after the client and so destroyed before it, while the client it was
    // built on still exists. The arrow operator reaches the client from a Peer reference; through
    // the Peer pointers that Pair returns, the client has to be named.
    struct Peer {
        std::unique_ptr<RoomClient> client;
        std::unique_ptr<RoomWatch> watch;
        RoomClient* operator->() { return client.get(); }
    };

    // Makes a client that is not yet connected, on the given backend or by default on one for the
    // fixture's service. The returned reference survives later calls, because the vector holds
    // pointers and its growth does not move the Peer itself.
    Peer& NewPeer(const std::string& nickname,
                  std::unique_ptr<rooms::RoomBackend> backend = nullptr) {
        if (!backend) backend = std::make_unique<LoopbackBackend>(service);
        auto client = std::make_unique<RoomClient>(sim.engine(), std::move(backend));
        client->SetNickname(nickname);
        // The watch is attached before any connection is made, so its lists start with the first
        // event.
        auto watch = std::make_unique<RoomWatch>(*client);
        // Moving the unique_ptr leaves the RoomClient at its address, so the reference the watch
        // was built with still holds.
        peers.push_back(std::make_unique<Peer>(Peer{std::move(client), std::move(watch)}));
        return *peers.back();
    }
    Peer& Connected(const std::string& nickname) {
        Peer& p = NewPeer(nickname);
        // EXPECT is used in these helpers because ASSERT needs a function returning void. A
        // failure here is recorded, but the test goes on with the peer as it is.
        EXPECT_TRUE(p->Connect());
        EXPECT_TRUE(Until([&] { return p->IsConnectedAndReady(); }));
        return p;
    }
    // Runs simulated time until the condition holds and returns false when the given simulated
    // seconds run out first.
    bool Until(const std::function<bool()>& condition, double seconds = 5) {
        return sim.SimulateUntil(condition, seconds);
    }
    /// Two players in one room: the host created it, the guest joined by name.
    std::pair<Peer*, Peer*> Pair(const RoomOptions& options) {
        // The order fixes the actor numbers the tests count on: the host creates the room and is
        // 1, the guest follows and is 2.
        Peer& host = Connected("host");
        EXPECT_TRUE(host->CreateRoom(std::nullopt, options));
        EXPECT_TRUE(Until([&] { return host->InRoom(); }));
        Peer& guest = Connected("guest");
        EXPECT_TRUE(guest->JoinRoom(host->CurrentRoom()->name));
        // Both sides are checked, because the guest being in the room does not by itself mean the
        // host has been told of him.
        EXPECT_TRUE(
            Until([&] { return guest->InRoom() && host->CurrentRoom()->PlayerCount() == 2; }));
        return {&host, &guest};
    }
    // Destroys the clients while the service and the engine they use are still alive.
    void TearDown() override { peers.clear(); }

    // The service is built from this engine, so the simulation has to be declared before it; the
    // peers come last so that they are destroyed first.
    Simulation sim;
    LoopbackService service{sim.engine()};
    std::vector<std::unique_ptr<Peer>> peers;
};

TEST_F(RoomClientTest, AnswersArriveOnTheNextFrameNeverInsideTheCall) {
    Peer& p = NewPeer("ann");
    int connected = 0;
    p->connectedToMaster.Subscribe([&] { ++connected; });
    ASSERT_TRUE(p->Connect());
    EXPECT_EQ(p->State(), ClientState::ConnectingToMaster);
    // Between the call and the next Step only the state has changed; the listener has not run yet.
    EXPECT_EQ(connected, 0);
    sim.Step();
    EXPECT_EQ(connected, 1);
    EXPECT_EQ(p->State(), ClientState::ConnectedToMaster);
    ASSERT_TRUE(p->CreateRoom(std::nullopt, TwoPlayers()));
    EXPECT_EQ(p->State(), ClientState::Joining);
    EXPECT_FALSE(p->InRoom());
    sim.Step();
    EXPECT_TRUE(p->InRoom());
    EXPECT_EQ(p.watch->joins, 1);
}

// The first half runs without a connection, the second with one but outside a room. The state
// check at the end shows that none of the refused calls moved the client on to Joining.
TEST_F(RoomClientTest, OperationsThatCannotBeSentReturnFalse) {
    Peer& p = NewPeer("ann");
    EXPECT_FALSE(p->JoinRandomRoom({}));
    EXPECT_FALSE(p->CreateRoom(std::nullopt, TwoPlayers()));
    EXPECT_FALSE(p->SetRoomProperties({{"rs", int32_t{1}}}));
    EXPECT_FALSE(p->RaiseEvent(121, nullptr));
    EXPECT_FALSE(p->Reconnect()) << "never connected";
    EXPECT_FALSE(p->ReconnectAndRejoin()) << "no seat held";
    // The one call of this half that succeeds offline, as player properties need no room yet.
    EXPECT_TRUE(p->SetPlayerProperties({{"ct", uint8_t{1}}})) << "kept for the next join";
    ASSERT_TRUE(p->Connect());
    sim.Step();
    // The client is connected from here on, so the refusals of the searches and creations that
    // follow come from their arguments.
    EXPECT_FALSE(p->JoinRandomRoom({{"", int32_t{1}}})) << "an empty key";
    RoomOptions unvalued = TwoPlayers();
    // "rm" has a value among the custom properties and "track" has none, so there is nothing to
    // search by for the second key.
    unvalued.lobbyKeys = {"rm", "track"};
    EXPECT_FALSE(p->JoinRandomOrCreateRoom(unvalued)) << "a lobby key without a value";
    EXPECT_FALSE(p->JoinRandomRoom({{"rm", RoomValue::Array{}}})) << "not a primitive";
    RoomOptions bad = TwoPlayers();
    bad.maxPlayers = -1;
    EXPECT_FALSE(p->CreateRoom(std::nullopt, bad));
    EXPECT_FALSE(p->CreateRoom("no/slash", TwoPlayers()));
    EXPECT_FALSE(p->RaiseEvent(121, nullptr)) << "not in a room";
    EXPECT_FALSE(p->LeaveRoom());
    EXPECT_EQ(p->State(), ClientState::ConnectedToMaster);
}

TEST_F(RoomClientTest, DisconnectIsByClientLogicAndKeepsTheSeatForTheTtl) {
    auto [host, guest] = Pair(TwoPlayers(120000));
    std::vector<std::pair<ClientState, ClientState>> states;
    guest->client->stateChanged.Subscribe(
        [&](ClientState from, ClientState to) { states.emplace_back(from, to); });
    // Recorded inside the callback, because CurrentRoom is already null by the time the test looks
    // again.
    bool roomKnownWhenTold = false;
    guest->client->disconnected.Subscribe(
        [&](DisconnectCause) { roomKnownWhenTold = guest->client->CurrentRoom() != nullptr; });
    guest->client->Disconnect();
    EXPECT_EQ(guest->client->State(), ClientState::Disconnecting);
    ASSERT_TRUE(Until([&] { return !guest->watch->disconnects.empty(); }));
    EXPECT_EQ(guest->watch->disconnects.back(), DisconnectCause::DisconnectByClientLogic);
    EXPECT_EQ(guest->client->LastDisconnectCause(), DisconnectCause::DisconnectByClientLogic);
    EXPECT_TRUE(roomKnownWhenTold) << "listeners still see the room that was lost";
    EXPECT_EQ(guest->client->CurrentRoom(), nullptr);
    ASSERT_NE(guest->client->LastRoom(), nullptr);
    EXPECT_EQ(guest->client->LastRoom()->playerTtl, 120000);
    EXPECT_EQ(states.back(), (std::pair{ClientState::Disconnecting, ClientState::Disconnected}));
    ASSERT_TRUE(Until([&] { return host->watch->inactive.size() == 1; }));
    // The player time-to-live runs in simulated time: two minutes cost nothing.
    sim.Simulate(119.5);
    // 119.5 of the seat's 120 seconds have passed since the host saw the guest go inactive, so the
    // seat must still be held.
    EXPECT_TRUE(host->watch->left.empty());
    ASSERT_TRUE(guest->client->ReconnectAndRejoin());
    ASSERT_TRUE(Until([&] { return guest->client->InRoom(); }));
    // The rejoin gives back the old seat: a newcomer would have been given another number.
    EXPECT_EQ(guest->client->LocalActorNumber(), 2);
    guest->client->SimulateConnectionLoss();
    // The second entry in the same list: the first came from the earlier Disconnect.
    ASSERT_TRUE(Until([&] { return host->watch->inactive.size() == 2; }));
    // The second drop starts a full 120 s anew. After 119.9 s the guest is still held, and 0.2 s
    // later, at 120.1 s, he has left.
    sim.Simulate(119.9);
    EXPECT_TRUE(host->watch->left.empty());
    sim.Simulate(0.2);
    EXPECT_EQ(host->watch->left, (std::vector<int>{2}));
}

TEST_F(RoomClientTest, ARejoinRefusedBeforeTheServiceSawTheDropIsAskedAgainWithinTheSeatsTtl) {
    struct Case {
        int refusals;
        int playerTtl;
        bool rejoined;
        // Counts every rejoin the backend saw, the successful one included: 3 refusals and 1
        // success make 4. With endless refusals, 5 s at one ask per 0.5 s gives 10, and the 15 s
        // limit gives 30.
        int asked;
    };
    // Every 0.5 s: a 5 s seat allows the first ask and nine more; 60 s is cut to 15 s.
    for (const Case c :
         {Case{3, 5000, true, 4}, Case{-1, 5000, false, 10}, Case{-1, 60000, false, 30}}) {
        SCOPED_TRACE(testing::Message() << c.refusals << " refusals, ttl " << c.playerTtl);
        Peer& host = Connected("host");
        ASSERT_TRUE(host->CreateRoom(std::nullopt, TwoPlayers(c.playerTtl)));
        ASSERT_TRUE(Until([&] { return host->InRoom(); }));
        auto backend = std::make_unique<RefusingRejoins>(service, c.refusals);
        // Taken before the client becomes the owner. The object stays where it is when the
        // unique_ptr is moved, so the counter can be read for as long as the guest exists.
        RefusingRejoins& refusing = *backend;
        Peer& guest = NewPeer("guest", std::move(backend));
        ASSERT_TRUE(guest->Connect());
        ASSERT_TRUE(Until([&] { return guest->IsConnectedAndReady(); }));
        ASSERT_TRUE(guest->JoinRoom(host->CurrentRoom()->name));
        ASSERT_TRUE(Until([&] { return guest->InRoom(); }));

        guest->SimulateConnectionLoss();
        ASSERT_TRUE(Until([&] { return guest->State() == ClientState::Disconnected; }));
        ASSERT_TRUE(guest->ReconnectAndRejoin());
        // The third case keeps asking for 15 s, so the default wait of 5 s would end too early.
        ASSERT_TRUE(
            Until([&] { return guest->InRoom() || !guest.watch->joinFailures.empty(); }, 20));
        EXPECT_EQ(guest->InRoom(), c.rejoined);
        EXPECT_EQ(refusing.rejoinsAsked, c.asked);
        if (c.rejoined) {
            EXPECT_EQ(guest->LocalActorNumber(), 2);
            EXPECT_TRUE(guest.watch->joinFailures.empty());
        } else {
            // One entry after 10 or 30 refusals: listeners hear of the final failure and not of
            // the attempts in between.
            EXPECT_EQ(guest.watch->joinFailures, (std::vector<int>{SEAT_EXPIRED}));
            EXPECT_EQ(guest->State(), ClientState::ConnectedToMaster);
        }
        // The cases share one service, so both players are disconnected and a few frames run
        // before the next pair begins.
        host->Disconnect();
        guest->Disconnect();
        sim.Step(3);
    }
}

TEST_F(RoomClientTest, TheEmptyRoomTtlKeepsTheRoomForARejoin) {
    Peer& solo = Connected("solo");
    // The seat lasts 5 s and the empty room 1 s, so it is the room's timer that decides both
    // halves of this test.
    ASSERT_TRUE(solo->CreateRoom(std::nullopt, TwoPlayers(5000, 1000)));
    ASSERT_TRUE(Until([&] { return solo->InRoom(); }));
    solo->SimulateConnectionLoss();
    ASSERT_TRUE(Until([&] { return solo->State() == ClientState::Disconnected; }));
    sim.Simulate(0.9);
    EXPECT_EQ(service.RoomCount(), 1u);
    ASSERT_TRUE(solo->ReconnectAndRejoin());
    ASSERT_TRUE(Until([&] { return solo->InRoom(); }));
    EXPECT_EQ(solo->MasterClientId(), 1) << "a rejoiner of an empty room is its master";
    solo->SimulateConnectionLoss();
    ASSERT_TRUE(Until([&] { return solo->State() == ClientState::Disconnected; }));
    // The rejoin ended the first countdown and the second loss starts a new one: 1.1 s is past the
    // full second, while 0.9 s before was not.
    sim.Simulate(1.1);
    EXPECT_EQ(service.RoomCount(), 0u);
    ASSERT_TRUE(solo->ReconnectAndRejoin());
    ASSERT_TRUE(Until([&] { return !solo.watch->joinFailures.empty(); }));
    // The seat's 5 s have not run out, so the answer names the missing room and not an expired
    // seat.
    EXPECT_EQ(solo.watch->joinFailures.back(), ROOM_UNAVAILABLE);
    EXPECT_EQ(solo->State(), ClientState::ConnectedToMaster) << "the service answered";
}

TEST_F(RoomClientTest, WithoutAnEmptyRoomTtlTheRoomGoesWithItsLastActivePlayer) {
    // The guest's seat is kept for 5 s but the empty room for 0 s. An inactive player does not
    // keep a room alive, so it is gone as soon as the host drops too.
    auto [host, guest] = Pair(TwoPlayers(5000));
    guest->client->SimulateConnectionLoss();
    ASSERT_TRUE(Until([&] { return host->watch->inactive.size() == 1; }));
    host->client->SimulateConnectionLoss();
    ASSERT_TRUE(Until([&] { return host->client->State() == ClientState::Disconnected; }));
    EXPECT_EQ(service.RoomCount(), 0u);
    ASSERT_TRUE(guest->client->ReconnectAndRejoin());
    ASSERT_TRUE(Until([&] { return !guest->watch->joinFailures.empty(); }));
    EXPECT_EQ(guest->watch->joinFailures.back(), ROOM_UNAVAILABLE);
}

TEST_F(RoomClientTest, TheServiceGoingDownDisconnectsEveryoneUntilItIsBack) {
    auto [host, guest] = Pair(TwoPlayers(120000));
    Peer& watcher = Connected("watcher");
    ASSERT_TRUE(watcher->JoinLobby());
    ASSERT_TRUE(Until([&] { return watcher->InLobby(); }));
    service.SetOnline(false);
    for (Peer* p : {host, guest, &watcher}) {
        ASSERT_TRUE(Until([&] { return !p->watch->disconnects.empty(); }));
        EXPECT_EQ(p->watch->disconnects.back(), DisconnectCause::DisconnectByServerLogic);
    }
    ASSERT_TRUE(guest->client->Reconnect());
    // The first entry came from the service going down, the second from this failed attempt.
    ASSERT_TRUE(Until([&] { return guest->watch->disconnects.size() == 2; }));
    EXPECT_EQ(guest->watch->disconnects.back(), DisconnectCause::ExceptionOnConnect);
    // The call returns true because the client still holds a seat to ask for; that the service is
    // unreachable shows up later, as a disconnect.
    ASSERT_TRUE(host->client->ReconnectAndRejoin());
    ASSERT_TRUE(Until([&] { return host->watch->disconnects.size() == 2; }));
    EXPECT_EQ(host->watch->disconnects.back(), DisconnectCause::ExceptionOnConnect)
        << "a rejoin that cannot reach the service disconnects again";
    service.SetOnline(true);
    ASSERT_TRUE(guest->client->Reconnect());
    ASSERT_TRUE(Until([&] { return guest->client->IsConnectedAndReady(); }));
    // The name of the last room outlives the failed attempts. The seat's two minutes are far from
    // over, so the refusal has to come from the room being gone.
    ASSERT_TRUE(guest->client->RejoinRoom(guest->client->LastRoom()->name));
    ASSERT_TRUE(Until([&] { return !guest->watch->joinFailures.empty(); }));
    EXPECT_EQ(guest->watch->joinFailures.back(), ROOM_UNAVAILABLE)
        << "the rooms went with the service";
}

TEST_F(RoomClientTest, AttemptsThatFindTheServiceDownAreCountedAndLoggedOnce) {
    ScopedLogCapture log;
    Peer& peer = Connected("peer");
    ASSERT_TRUE(peer->JoinLobby());
    ASSERT_TRUE(Until([&] { return peer->InLobby(); }));
    service.SetOnline(false);
    ASSERT_TRUE(Until([&] { return peer->State() == ClientState::Disconnected; }));
    for (int attempt = 1; attempt <= 3; ++attempt) {
        ASSERT_TRUE(peer->Reconnect());
        ASSERT_TRUE(Until([&] { return peer->State() == ClientState::Disconnected; }));
        EXPECT_EQ(peer->UnreachableAttempts(), attempt);
    }
    // Three failed attempts in a row leave a single log line.
    EXPECT_EQ(log->Count("room service not reachable"), 1u);
    service.SetOnline(true);
    ASSERT_TRUE(peer->Reconnect());
    ASSERT_TRUE(Until([&] { return peer->IsConnectedAndReady(); }));
    // A successful connection sets the count back to 0, which also begins a new series for the
    // log.
    EXPECT_EQ(peer->UnreachableAttempts(), 0);
    ASSERT_TRUE(peer->JoinLobby());
    ASSERT_TRUE(Until([&] { return peer->InLobby(); }));
    service.SetOnline(false);
    ASSERT_TRUE(Until([&] { return peer->State() == ClientState::Disconnected; }));
    ASSERT_TRUE(peer->Reconnect());
    ASSERT_TRUE(Until([&] { return peer->State() == ClientState::Disconnected; }));
    // The capture covers the whole test, so 2 is one line from the first series and one from the
    // second.
    EXPECT_EQ(log->Count("room service not reachable"), 2u) << "a new series is logged again";
}

TEST_F(RoomClientTest, TheLobbyFollowsItsRooms) {
    Peer& watcher = Connected("watcher");
    ASSERT_TRUE(watcher->JoinLobby());
    ASSERT_TRUE(Until([&] { return watcher->InLobby(); }));
    auto [host, guest] = Pair(TwoPlayers());
    const std::string name = host->client->CurrentRoom()->name;
    ASSERT_TRUE(Until([&] {
        // The count comes first because at() throws for a name that is not listed yet.
        return watcher->RoomList().count(name) && watcher->RoomList().at(name).playerCount == 2;
    }));
    // The options did not close this room: the list reports it as not open because both seats are
    // taken.
    EXPECT_FALSE(watcher->RoomList().at(name).isOpen) << "full";
    EXPECT_EQ(watcher->RoomList().at(name).customProperties, TwoPlayers().customProperties);
    ASSERT_TRUE(host->client->SetRoomProperties({{"ra", 250.0f}}));
    ASSERT_TRUE(Until([&] {
        return *watcher->RoomList().at(name).customProperties.find("ra") ==
               std::pair<const std::string, RoomValue>("ra", 250.0f);
    }));
    ASSERT_TRUE(host->client->LeaveRoom());
    ASSERT_TRUE(guest->client->LeaveRoom());
    ASSERT_TRUE(Until([&] { return watcher->RoomList().empty(); }));
    ASSERT_FALSE(watcher.watch->listUpdates.empty());
    // A room that disappears is told as a last update with this flag set, in addition to its entry
    // leaving the list.
    EXPECT_TRUE(watcher.watch->listUpdates.back().removedFromList);
    EXPECT_EQ(watcher.watch->listUpdates.back().name, name);
    // Joining a room leaves the lobby; leaving the room is back at the master.
    EXPECT_TRUE(host->client->State() == ClientState::ConnectedToMaster);
}

TEST_F(RoomClientTest, PlayersOnlineCountsConnectedClientsOfLobbyAndRooms) {
    Peer& watcher = Connected("watcher");
    // A refresh every second lets the changed count arrive within the 2 s allowed below.
    watcher->onlineRefreshInterval = 1;
    ASSERT_TRUE(watcher->JoinLobby());
    auto [host, guest] = Pair(TwoPlayers(5000));
    // The three are the watcher in the lobby and the two players in the room.
    ASSERT_TRUE(
        Until([&] { return watcher->PlayersOnline() == 3 && watcher->RoomsOnline() == 1; }));
    guest->client->SimulateConnectionLoss();
    // The wait of 2 s is shorter than the seat's 5 s, so the count falls because the connection is
    // gone and not because the seat expired.
    ASSERT_TRUE(Until([&] { return watcher->PlayersOnline() == 2; }, 2))
        << "inactive players are not connected";
}

TEST_F(RoomClientTest, ObjectsGoWithTheirOwnerOrPassToTheRoom) {
    for (const bool cleanup : {true, false}) {
        RoomOptions options = TwoPlayers();
        options.cleanupCacheOnLeave = cleanup;
        auto [host, guest] = Pair(options);
        auto viewId = host->client->Instantiate("PlayerBike", nullptr);
        ASSERT_TRUE(viewId);
        ASSERT_TRUE(Until([&] { return guest->watch->objects.size() == 1; }));
        // -1 means not told, since 0 is itself the expected owner once the object belongs to the
        // room.
        int ownerChange = -1;
        guest->client->objectOwnerChanged.Subscribe([&](int, int owner) { ownerChange = owner; });
        ASSERT_TRUE(host->client->LeaveRoom());
        ASSERT_TRUE(Until([&] { return guest->watch->left.size() == 1; }));
        if (cleanup) {
            EXPECT_EQ(guest->watch->destroyed, (std::vector<int>{*viewId}));
            EXPECT_EQ(guest->client->CurrentRoom()->Object(*viewId), nullptr);
        } else {
            EXPECT_EQ(ownerChange, 0);
            EXPECT_EQ(guest->client->CurrentRoom()->Object(*viewId)->owner, 0);
        }
        // Ends the clients while ownerChange, which the subscription captured by reference, still
        // exists, and lets the second pass start with new ones. The host and guest pointers must
        // not be used after this.
        peers.clear();
    }
}

TEST_F(RoomClientTest, ASceneOfTheBuildOrderWithoutItsFileStillTravelsToTheRoom) {
    // The names are put in the build order without registering any scene, so "CarMultiplayer" is
    // known while "Nowhere" is not.
    sim.engine().scenes.SetBuildOrder({"Start", "CarMultiplayer"});
    auto [host, guest] = Pair(TwoPlayers());
    guest->client->automaticallySyncScene = true;
    EXPECT_FALSE(host->client->LoadScene("Nowhere"));
    ASSERT_TRUE(host->client->LoadScene("CarMultiplayer"));
    ASSERT_TRUE(Until([&] { return !guest->watch->scenes.empty(); }));
    EXPECT_EQ(guest->watch->scenes.back(), RoomValue("CarMultiplayer"));
    ASSERT_TRUE(host->client->CurrentRoom()->scene.has_value());
    EXPECT_EQ(*host->client->CurrentRoom()->scene, RoomValue("CarMultiplayer"));
}

TEST_F(RoomClientTest, TheMastersSceneLoadReachesOthersAndLateJoiners) {
    for (const char* scene : {"Start", "CarMultiplayer"})
        sim.engine().scenes.Register(scene, [](Scene&) {});
    RoomOptions three = TwoPlayers();
    // The third seat is for the late joiner.
    three.maxPlayers = 3;
    auto [host, guest] = Pair(three);
    guest->client->automaticallySyncScene = true;
    EXPECT_FALSE(guest->client->LoadScene("Nowhere"));
    ASSERT_TRUE(host->client->LoadScene("CarMultiplayer"));
    ASSERT_TRUE(Until([&] {
        // The clients share one engine and so one active scene; what the guest was told has to be
        // checked through his watch.
        return sim.engine().scenes.ActiveSceneName() == "CarMultiplayer" &&
               !guest->watch->scenes.empty();
    }));
    EXPECT_EQ(guest->watch->scenes.back(), RoomValue("CarMultiplayer"));
    Peer& late = Connected("late");
    ASSERT_TRUE(late->JoinRoom(host->client->CurrentRoom()->name));
    ASSERT_TRUE(Until([&] { return late->InRoom(); }));
    // The exact list shows that the late joiner is told of the scene once, by the time he is in
    // the room.
    EXPECT_EQ(late.watch->scenes, (std::vector<RoomValue>{"CarMultiplayer"}));
}

TEST_F(RoomClientTest, TheSerializationTickKeepsItsRate) {
    Peer& p = Connected("p");
    ASSERT_TRUE(p->CreateRoom(std::nullopt, TwoPlayers()));
    ASSERT_TRUE(Until([&] { return p->InRoom(); }));
    int ticks = 0;
    p->serializationTick.Subscribe([&] { ++ticks; });
    sim.Simulate(2);
    // Two seconds at ten ticks a second make 20; one tick either way allows for where in the
    // interval the counting starts.
    EXPECT_GE(ticks, 19);
    EXPECT_LE(ticks, 21);
}

TEST_F(RoomClientTest, TheServerClockMatchesTheServiceAcrossTheWrap) {
    LoopbackService nearWrap(sim.engine(), {0xfffff000});  // 4096 ms before the wrap
    // Declared after its service, so the client is destroyed first.
    RoomClient p(sim.engine(), std::make_unique<LoopbackBackend>(nearWrap));
    ASSERT_TRUE(p.Connect());
    sim.Step();
    ASSERT_TRUE(p.JoinLobby());
    ASSERT_TRUE(Until([&] { return p.InLobby() && p.ServerTimeRoundTrip() < 1000; }));
    EXPECT_EQ(p.ServerTimestamp(), nearWrap.ServerTime());
    sim.Simulate(5);
    // Five seconds less the 4096 ms before the wrap leave about 904 ms, plus the few frames of the
    // setup.
    EXPECT_LT(nearWrap.ServerTime(), 2000u) << "wrapped";
    EXPECT_EQ(p.ServerTimestamp(), nearWrap.ServerTime());
}

// The room name is fixed so that two of these tasks collide. The task writes through plain
// pointers, so the client and the result have to outlive it. Awaiting after CreateRoom does not
// miss the answer, because answers do not arrive inside the call.
Task<void> JoinAndRecord(RoomClient* client, RoomClient::JoinResult* out) {
    client->CreateRoom("named", TwoPlayers());
    *out = co_await client->WhenJoined();
}

TEST_F(RoomClientTest, ATaskAwaitsTheJoin) {
    Peer& a = Connected("a");
    Peer& b = Connected("b");
    RoomClient::JoinResult first, second;
    // Started first, so this client's request takes the name and the next one finds it taken.
    sim.engine().tasks.Start(JoinAndRecord(a.client.get(), &first));
    sim.engine().tasks.Start(JoinAndRecord(b.client.get(), &second));
    sim.Step(3);
    EXPECT_TRUE(first.joined);
    EXPECT_FALSE(second.joined);
    EXPECT_EQ(second.code, rooms::matchmaking::NAME_TAKEN);
    // The failure goes to the client's listeners as well as to the awaiting task.
    EXPECT_EQ(b.watch->joinFailures, (std::vector<int>{rooms::matchmaking::NAME_TAKEN}));
}

}  // namespace
}  // namespace platform::test
