// The contract every room backend keeps: the same tests on the in-process service (simulated
// time) and on the real room service in rooms/ (a child process on a free port).
#include "ColyseusWorld.h"
#include "LoopbackWorld.h"
#include "RoomWatch.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomProtocol.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <set>

namespace platform::test {
namespace {

using rooms::matchmaking::NO_MATCH;
using rooms::matchmaking::ROOM_UNAVAILABLE;
using rooms::matchmaking::SEAT_EXPIRED;

constexpr double WAIT = 5;  ///< s, the longest any single condition may take

// Pairs a client with the watch that records its events. The client is declared first, so it is
// already set when the watch is built on it; the constructor has to use the member there, as the
// parameter has been moved from. The destructor drops the watch before the client.
struct Peer {
    explicit Peer(std::unique_ptr<RoomClient> c)
        : client(std::move(c)), watch(std::make_unique<RoomWatch>(*client)) {}
    ~Peer() { watch.reset(); }
    RoomClient* operator->() { return client.get(); }
    RoomClient& operator*() { return *client; }
    std::unique_ptr<RoomClient> client;
    std::unique_ptr<RoomWatch> watch;
};

// Serves both as a room's properties and as the filter of a search, so a test can change one entry
// and know that the rest match. The types count as well: the byte 0 and the float 100 are meant as
// such.
RoomProperties RaceProperties() {
    return {{"rm", uint8_t{0}}, {"ra", 100.0f}, {"isg", "LIVE"}, {"vt", uint8_t{1}}};
}

// Lists each of the race properties as a lobby key, so a search by any of them can match.
RoomOptions RaceOptions(int maxPlayers = 2) {
    RoomOptions o;
    o.maxPlayers = maxPlayers;
    o.customProperties = RaceProperties();
    o.lobbyKeys = {"rm", "ra", "isg", "vt"};
    return o;
}

// Runs the same tests against a world W, which supplies the clients, the pumping of time and the
// start and stop of the suite. Each test gets a new world object and an application version of its
// own; RoomOf and Connected build the starting position, and the tests then wait with Until for
// what the watches record.
template <typename W>
class RoomContract : public ::testing::Test {
protected:
    // Runs once for a world's whole suite and not per test, so whatever it starts is shared by the
    // tests. That is why they are kept apart by their application version.
    static void SetUpTestSuite() { W::SetUpSuite(); }
    static void TearDownTestSuite() { W::TearDownSuite(); }

    void SetUp() override {
        // The skip returns from SetUp with no world made. TearDown still runs, and clearing an
        // empty list and resetting a null pointer does nothing.
        if (auto why = W::Unavailable()) GTEST_SKIP() << *why;
        world = std::make_unique<W>();
        // A static inside a template, so each world counts its own tests from 1.
        static int counter = 0;
        // A fresh application version per test: no room of another test ever matches.
        version = "t-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The process id and the counter stand in front, so the cut shortens the test's name and
        // leaves the unique part whole. With "t-12345-7-" taking 10 characters, 38 are left for
        // the name.
        version.resize(std::min<size_t>(version.size(), 48));
    }
    void TearDown() override {
        // The clients came from the world, so they go before it does.
        peers.clear();
        world.reset();
    }

    // Time passes as the world defines it, simulated or real, so a condition may only read state
    // and must not count on how often it is called. Returns false when the time is up.
    bool Until(const std::function<bool()>& condition, double seconds = WAIT) {
        return world->PumpUntil(condition, seconds);
    }

    Peer& Connected(const std::string& nickname) {
        // The list holds pointers, so the reference returned here stays good when further peers
        // are added.
        peers.push_back(std::make_unique<Peer>(world->NewClient()));
        Peer& p = *peers.back();
        // Set before anything is asked of the service, so the searches and rooms of this client
        // belong to this test.
        p->appVersion = version;
        p->SetNickname(nickname);
        EXPECT_TRUE(p->Connect());
        EXPECT_TRUE(Until([&] { return p->IsConnectedAndReady(); }))
            << nickname << " not connected";
        return p;
    }

    bool WaitInRoom(Peer& p) {
        return Until([&] { return p->InRoom(); });
    }

    /// A room of `count` players: the first creates it with `options`, the others join by name
    /// in turn, and everyone has seen everyone.
    std::vector<Peer*> RoomOf(int count, RoomOptions options) {
        std::vector<Peer*> out;
        for (int i = 0; i < count; ++i) {
            Peer& p = Connected("p" + std::to_string(i + 1));
            // The players join strictly one after another, each awaited, so out[0] is actor 1,
            // out[1] actor 2 and so on. Tests write these numbers out, and p1, p2 are the
            // nicknames that go with them.
            if (i == 0)
                EXPECT_TRUE(p->CreateRoom(std::nullopt, options));
            else
                EXPECT_TRUE(p->JoinRoom(out[0]->client->CurrentRoom()->name));
            EXPECT_TRUE(WaitInRoom(p)) << "p" << i + 1 << " not in the room";
            out.push_back(&p);
        }
        // Being in the room is not enough: the earlier players also have to hear of the later
        // ones, or a test could act on a count that is still changing.
        EXPECT_TRUE(Until([&] {
            return std::all_of(out.begin(), out.end(), [&](Peer* q) {
                return q->client->InRoom() &&
                       q->client->CurrentRoom()->ActivePlayerCount() == count;
            });
        }));
        return out;
    }

    std::unique_ptr<W> world;
    std::string version;
    std::vector<std::unique_ptr<Peer>> peers;
};

// Names the suites after each world's NAME in place of the type's index.
struct WorldName {
    template <typename T>
    static std::string GetName(int) {
        return T::NAME;
    }
};
using Worlds = ::testing::Types<LoopbackWorld, ColyseusWorld>;
// Every TYPED_TEST below is compiled and run once per world. The fixture's members are reached
// through this-> because the base class depends on the template parameter.
TYPED_TEST_SUITE(RoomContract, Worlds, WorldName);

TYPED_TEST(RoomContract, RandomJoinMatchesOnlyEqualExpectedProperties) {
    Peer& host = this->Connected("host");
    ASSERT_TRUE(host->CreateRoom(std::nullopt, RaceOptions()));
    ASSERT_TRUE(this->WaitInRoom(host));
    Peer& guest = this->Connected("guest");
    struct Case {
        const char* what;
        std::string key;
        RoomValue value;
    };
    // Each case changes a single property of an otherwise equal search. The amounts cover both a
    // near value, 100.5 against 100, and the right digits in the wrong type.
    const Case cases[] = {
        {"build kind", "isg", "STAGING"},    {"race mode", "rm", uint8_t{1}},
        {"entry amount", "ra", 100.5f},      {"entry amount as text", "ra", "100"},
        {"vehicle class", "vt", uint8_t{0}},
    };
    for (const Case& c : cases) {
        RoomProperties expected = RaceProperties();
        expected[c.key] = c.value;
        // The list keeps failures of earlier cases, so the wait is for it to grow beyond its
        // present size.
        const size_t failures = guest.watch->joinFailures.size();
        ASSERT_TRUE(guest->JoinRandomRoom(expected, 2)) << c.what;
        ASSERT_TRUE(this->Until([&] { return guest.watch->joinFailures.size() > failures; }))
            << c.what;
        EXPECT_EQ(guest.watch->joinFailures.back(), NO_MATCH) << c.what;
        EXPECT_FALSE(guest->InRoom()) << c.what;
    }
    ASSERT_TRUE(guest->JoinRandomRoom(RaceProperties(), 3));
    // Five cases and this one make six failures. The properties are equal here; only the wish for
    // 3 seats against the room's 2 differs.
    ASSERT_TRUE(
        this->Until([&] { return guest.watch->joinFailures.size() == std::size(cases) + 1; }));
    EXPECT_EQ(guest.watch->joinFailures.back(), NO_MATCH) << "maximum players";

    Peer& stranger = this->Connected("other version");
    // Changed after connecting and still effective for the search that follows.
    stranger->appVersion = this->version + "-other";
    ASSERT_TRUE(stranger->JoinRandomRoom(RaceProperties(), 2));
    ASSERT_TRUE(this->Until([&] { return !stranger.watch->joinFailures.empty(); }));
    EXPECT_EQ(stranger.watch->joinFailures.back(), NO_MATCH) << "application version";

    // The exact search finds the room, so the earlier refusals came from the filters and not from
    // a room that could not be joined.
    ASSERT_TRUE(guest->JoinRandomRoom(RaceProperties(), 2));
    ASSERT_TRUE(this->WaitInRoom(guest));
    EXPECT_EQ(guest->CurrentRoom()->name, host->CurrentRoom()->name);
    // The refused searches took no seat, so the guest is still the second actor.
    EXPECT_EQ(guest->LocalActorNumber(), 2);
}

TYPED_TEST(RoomContract, ARandomJoinMatchesTheLobbyKeysItNamesWhateverTheirNames) {
    Peer& host = this->Connected("host");
    RoomOptions own;
    own.maxPlayers = 2;
    own.lobbyKeys = {"mode", "fee"};
    // "hidden" is a property of the room but not a lobby key. A search for it fails below even
    // with the right value, 7.
    own.customProperties = {{"mode", uint8_t{1}}, {"fee", 5.0f}, {"hidden", int32_t{7}}};
    ASSERT_TRUE(host->CreateRoom(std::nullopt, own));
    ASSERT_TRUE(this->WaitInRoom(host));
    Peer& guest = this->Connected("guest");
    const std::pair<const char*, RoomProperties> refused[] = {
        {"another value", {{"mode", uint8_t{1}}, {"fee", 6.0f}}},
        {"a property the room does not list", {{"hidden", int32_t{7}}}},
        {"a key the room does not have", {{"mode", uint8_t{1}}, {"track", uint8_t{2}}}},
    };
    for (const auto& [what, expected] : refused) {
        const size_t failures = guest.watch->joinFailures.size();
        ASSERT_TRUE(guest->JoinRandomRoom(expected, 2)) << what;
        ASSERT_TRUE(this->Until([&] { return guest.watch->joinFailures.size() > failures; }))
            << what;
        EXPECT_EQ(guest.watch->joinFailures.back(), NO_MATCH) << what;
    }
    // The search names one of the two listed keys; the keys it leaves out do not count against the
    // room.
    ASSERT_TRUE(guest->JoinRandomRoom({{"mode", uint8_t{1}}}, 2)) << "some of the listed keys";
    ASSERT_TRUE(this->WaitInRoom(guest));
    EXPECT_EQ(guest->CurrentRoom()->name, host->CurrentRoom()->name);
}

TYPED_TEST(RoomContract, AJoinOrCreateFindsByItsOwnLobbyKeysAndNamesTheRoomItMakes) {
    RoomOptions own;
    own.maxPlayers = 2;
    own.lobbyKeys = {"lane"};
    own.customProperties = {{"lane", "north"}, {"seed", int32_t{4}}};
    Peer& first = this->Connected("first");
    // Carries the test's version, so it cannot collide with a name another test uses on the same
    // service.
    const std::string name = "lane-" + this->version;
    ASSERT_TRUE(first->JoinRandomOrCreateRoom(own, name));
    ASSERT_TRUE(this->WaitInRoom(first));
    EXPECT_EQ(first->CurrentRoom()->name, name);
    Peer& second = this->Connected("second");
    own.customProperties["seed"] = int32_t{9};  // not a lobby key: it does not keep them apart
    // The name offered here applies only if a room has to be made. The lane matches, so the second
    // player lands in the first one's room and this name goes unused.
    ASSERT_TRUE(second->JoinRandomOrCreateRoom(own, "lane-other-" + this->version));
    ASSERT_TRUE(this->WaitInRoom(second));
    EXPECT_EQ(second->CurrentRoom()->name, name);
    EXPECT_EQ(second->CurrentRoom()->PlayerCount(), 2);
}

TYPED_TEST(RoomContract, APrivateRoomIsNeverFoundOrListedButJoinsByName) {
    Peer& watcher = this->Connected("watcher");
    ASSERT_TRUE(watcher->JoinLobby());
    ASSERT_TRUE(this->Until([&] { return watcher->InLobby(); }));
    // The list is empty because no other room has this test's application version.
    EXPECT_TRUE(watcher->RoomList().empty());

    Peer& host = this->Connected("host");
    RoomOptions hidden = RaceOptions();
    hidden.isVisible = false;
    ASSERT_TRUE(host->CreateRoom(std::nullopt, hidden));
    ASSERT_TRUE(this->WaitInRoom(host));
    const std::string privateName = host->CurrentRoom()->name;
    EXPECT_FALSE(host->CurrentRoom()->isVisible);

    Peer& seeker = this->Connected("seeker");
    ASSERT_TRUE(seeker->JoinRandomRoom(RaceProperties(), 2));
    ASSERT_TRUE(this->Until([&] { return !seeker.watch->joinFailures.empty(); }));
    EXPECT_EQ(seeker.watch->joinFailures.back(), NO_MATCH);

    Peer& publicHost = this->Connected("public host");
    ASSERT_TRUE(publicHost->CreateRoom(std::nullopt, RaceOptions()));
    ASSERT_TRUE(this->WaitInRoom(publicHost));
    const std::string publicName = publicHost->CurrentRoom()->name;
    // The public room is made after the private one and serves as a sign that the list has caught
    // up: a listed private room should have shown by now.
    ASSERT_TRUE(this->Until([&] { return watcher->RoomList().count(publicName) == 1; }));

    Peer& friendPeer = this->Connected("friend");
    ASSERT_TRUE(friendPeer->JoinRoom(privateName));
    ASSERT_TRUE(this->WaitInRoom(friendPeer));
    EXPECT_EQ(friendPeer->CurrentRoom()->PlayerCount(), 2);
    // Absence can only be checked after a pause, so anything still on its way gets time to arrive.
    this->world->Settle();
    EXPECT_EQ(watcher->RoomList().count(privateName), 0u);
    // The updates are searched too, because a room listed for a moment and then removed would no
    // longer be in the list.
    for (const RoomInfo& update : watcher.watch->listUpdates)
        EXPECT_NE(update.name, privateName);
    const RoomInfo& listed = watcher->RoomList().at(publicName);
    EXPECT_EQ(listed.customProperties, RaceProperties());
    EXPECT_EQ(listed.maxPlayers, 2);
}

TYPED_TEST(RoomContract, PropertiesEchoToTheWriterAndNullRemoves) {
    auto players = this->RoomOf(2, RaceOptions());
    ASSERT_EQ(players.size(), 2u);
    Peer& a = *players[0];
    Peer& b = *players[1];
    // Written by the second player, who is not the master, and told to both of them, the writer
    // included.
    ASSERT_TRUE(b->SetRoomProperties({{"rs", int32_t{417}}, {"urcod", "R-1"}}));
    const RoomProperties written{{"rs", int32_t{417}}, {"urcod", "R-1"}};
    for (Peer* p : players) {
        ASSERT_TRUE(this->Until([&] { return !p->watch->roomChanges.empty(); }));
        EXPECT_EQ(p->watch->roomChanges.back(), written);
        EXPECT_EQ(*p->client->CurrentRoom()->Property("rs"), RoomValue(int32_t{417}));
    }
    ASSERT_TRUE(a->SetRoomProperties({{"urcod", nullptr}}));
    for (Peer* p : players) {
        ASSERT_TRUE(this->Until([&] { return p->watch->roomChanges.size() == 2; }));
        // The removal is reported as a change to null, while the property itself is gone from the
        // room and not kept as a null value.
        EXPECT_EQ(p->watch->roomChanges.back(), (RoomProperties{{"urcod", nullptr}}));
        EXPECT_EQ(p->client->CurrentRoom()->Property("urcod"), nullptr);
    }

    ASSERT_TRUE(a->SetPlayerProperties({{"vc", "#ff0000ff"}, {"an", int32_t{3}}}));
    // Sent without waiting for the first write. Two separate changes are expected in this order,
    // so the removal is at index 1.
    ASSERT_TRUE(a->SetPlayerProperties({{"vc", nullptr}}));
    for (Peer* p : players) {
        ASSERT_TRUE(this->Until([&] { return p->watch->playerChanges.size() == 2; }));
        EXPECT_EQ(p->watch->playerChanges[1],
                  (std::pair<int, RoomProperties>{1, {{"vc", nullptr}}}));
        // Of the two properties written, "an" is left: the null took out just the key it named.
        EXPECT_EQ(p->client->CurrentRoom()->Player(1)->customProperties,
                  (RoomProperties{{"an", int32_t{3}}}));
    }

    Peer& late = this->Connected("late");
    ASSERT_TRUE(late->JoinRoom(a->CurrentRoom()->name));
    ASSERT_TRUE(this->Until([&] { return !late.watch->joinFailures.empty(); }));
    EXPECT_EQ(late.watch->joinFailures.back(), ROOM_UNAVAILABLE) << "the room is full";
}

TYPED_TEST(RoomContract, ALateJoinerSeesTheRoomAsItIsNow) {
    auto players = this->RoomOf(1, RaceOptions(3));
    Peer& a = *players[0];
    ASSERT_TRUE(a->SetRoomProperties({{"parn", "g-1"}, {"cdt", int32_t{5}}}));
    ASSERT_TRUE(a->SetRoomProperties({{"parn", nullptr}}));
    ASSERT_TRUE(a->SetPlayerProperties({{"uid", "u-a"}}));
    // Awaits the last of three writes in place of all three, which relies on one client's requests
    // being handled in the order they were sent.
    ASSERT_TRUE(this->Until([&] { return a.watch->playerChanges.size() == 1; }));
    Peer& b = this->Connected("b");
    // Set before the join, so the values travel with it and are already there when b first sees
    // himself in the room.
    ASSERT_TRUE(b->SetPlayerProperties({{"ct", uint8_t{4}}}));
    ASSERT_TRUE(b->JoinRoom(a->CurrentRoom()->name));
    ASSERT_TRUE(this->WaitInRoom(b));
    const Room& seen = *b->CurrentRoom();
    EXPECT_EQ(seen.Property("parn"), nullptr);
    EXPECT_EQ(*seen.Property("cdt"), RoomValue(int32_t{5}));
    EXPECT_EQ(*seen.Property("ra"), RoomValue(100.0f));
    EXPECT_EQ(seen.Player(1)->nickname, "p1");
    EXPECT_EQ(seen.Player(1)->customProperties, (RoomProperties{{"uid", "u-a"}}));
    EXPECT_EQ(seen.Player(2)->customProperties, (RoomProperties{{"ct", uint8_t{4}}}));
    EXPECT_TRUE(seen.Player(2)->isLocal);
    EXPECT_EQ(seen.masterClientId, 1);
    // The room's earlier player learns of the newcomer separately, so this needs a wait of its
    // own.
    ASSERT_TRUE(this->Until([&] { return a.watch->entered.size() == 1; }));
    EXPECT_EQ(a->CurrentRoom()->Player(2)->nickname, "b");
}

TYPED_TEST(RoomContract, ValuesKeepTheirExactTypes) {
    auto players = this->RoomOf(2, RaceOptions());
    Peer& a = *players[0];
    Peer& b = *players[1];
    // The values are chosen so that a change of type shows: 5 appears as a byte and as an int, 2
    // to the 40th does not fit 32 bits, and 0.1 as a double would change if it passed through a
    // float.
    const std::pair<const char*, RoomValue> cases[] = {
        {"byte", uint8_t{5}},
        {"int", int32_t{5}},
        {"negative int", int32_t{-70000}},
        {"long", int64_t{1} << 40},
        {"float", 1.5f},
        {"double", 0.1},
        {"bool", true},
        {"string", "LIVE"},
        {"array", RoomValue::Array{uint8_t{1}, 1.0f, "x", false}},
        {"map", RoomValue::Map{{"pos", RoomValue::Array{int32_t{0}, int32_t{1}}}}},
    };
    // Each value takes both ways through the service, as a room property and as an event payload.
    for (const auto& [key, value] : cases) {
        ASSERT_TRUE(a->SetRoomProperties({{key, value}}));
        ASSERT_TRUE(a->RaiseEvent(7, value));
    }
    // The property of each case is sent before its event, so when the last event is in, the
    // properties are expected to be there as well.
    ASSERT_TRUE(this->Until([&] { return b.watch->events.size() == std::size(cases); }));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& [key, value] = cases[i];
        EXPECT_EQ(b.watch->events[i].payload, value)
            << key << ": " << b.watch->events[i].payload.ToString();
        ASSERT_NE(b->CurrentRoom()->Property(key), nullptr) << key;
        EXPECT_EQ(*b->CurrentRoom()->Property(key), value) << key;
    }
}

TYPED_TEST(RoomContract, TheMasterHandsOverAndIsReassignedWhenHeLeaves) {
    auto players = this->RoomOf(3, RaceOptions(3));
    Peer& a = *players[0];
    Peer& b = *players[1];
    Peer& c = *players[2];
    EXPECT_TRUE(a->IsMasterClient());
    ASSERT_TRUE(a->SetMasterClient(3));
    for (Peer* p : players) {
        ASSERT_TRUE(this->Until([&] { return !p->watch->masters.empty(); }));
        // The pair is the new master followed by the old one.
        EXPECT_EQ(p->watch->masters.back(), (std::pair<int, int>{3, 1}));
    }
    EXPECT_TRUE(c->IsMasterClient());
    EXPECT_FALSE(a->IsMasterClient());

    ASSERT_TRUE(c->LeaveRoom());
    for (Peer* p : {&a, &b}) {
        ASSERT_TRUE(this->Until([&] { return !p->watch->left.empty(); }));
        // The new master is known before the leave is told.
        EXPECT_EQ(p->watch->sequence, (std::vector<std::string>{"master 3", "master 1", "left 3"}));
        // With 1 and 2 left in the room, the role falls to the lower number, although actor 1 had
        // given it away before.
        EXPECT_EQ(p->client->MasterClientId(), 1);
    }
    ASSERT_TRUE(this->Until([&] { return c.watch->leaves == 1; }));
    EXPECT_FALSE(c->InRoom());
    // Leaving gives up the room but not the connection.
    EXPECT_TRUE(c->IsConnectedAndReady());

    ASSERT_TRUE(a->LeaveRoom());
    ASSERT_TRUE(this->Until([&] { return b->IsMasterClient(); }));
    // Actor 2 is the last one there, taking over from 1.
    EXPECT_EQ(b.watch->masters.back(), (std::pair<int, int>{2, 1}));
}

TYPED_TEST(RoomContract, ACachedEventReachesALateJoinerAndAnUncachedOneDoesNot) {
    // Four seats: the two players here, then the late joiner and the one after him.
    auto players = this->RoomOf(2, RaceOptions(4));
    Peer& a = *players[0];
    Peer& b = *players[1];
    const RoomValue theme = RoomValue::Array{uint8_t{2}};
    ASSERT_TRUE(a->RaiseEvent(121, theme, {ReceiverGroup::All, EventCaching::AddToRoomCache}));
    ASSERT_TRUE(a->RaiseEvent(50, "not kept", {ReceiverGroup::All, EventCaching::DoNotCache}));
    // Senders' events interleave in the room as they arrive: one sender at a time.
    ASSERT_TRUE(this->Until([&] { return b.watch->events.size() == 2; }));
    ASSERT_TRUE(b->RaiseEvent(114, int32_t{8}, {ReceiverGroup::All, EventCaching::AddToRoomCache}));
    ASSERT_TRUE(
        b->RaiseEvent(99, int32_t{0}, {ReceiverGroup::All, EventCaching::AddToRoomCacheGlobal}));
    // Removes by event code with the sender left open. The players present still receive 99, so
    // they count four events, but the late joiner must not see it.
    ASSERT_TRUE(b->RemoveCachedEvents(uint8_t{99}, std::nullopt));
    for (Peer* p : players) {
        ASSERT_TRUE(this->Until([&] { return p->watch->events.size() == 4; }));
        EXPECT_EQ(p->watch->events[0].code, 121);
        EXPECT_EQ(p->watch->events[0].sender, 1);
        EXPECT_EQ(p->watch->events[0].payload, theme);
    }
    Peer& late = this->Connected("late");
    ASSERT_TRUE(late->JoinRoom(a->CurrentRoom()->name));
    ASSERT_TRUE(this->WaitInRoom(late));
    // Checked without another wait: the cached events have been delivered by the time the joiner
    // is in the room. Of the four sent, 50 was not cached and 99 was removed, which leaves 121 and
    // 114.
    ASSERT_EQ(late.watch->events.size(), 2u);
    EXPECT_EQ(late.watch->events[0].code, 121);
    EXPECT_EQ(late.watch->events[0].payload, theme);
    EXPECT_EQ(late.watch->events[1].code, 114);
    EXPECT_EQ(late.watch->events[1].sender, 2);

    // A leaver for good takes his room-cached events with him.
    ASSERT_TRUE(b->LeaveRoom());
    ASSERT_TRUE(this->Until([&] { return a.watch->left.size() == 1; }));
    Peer& later = this->Connected("later");
    ASSERT_TRUE(later->JoinRoom(a->CurrentRoom()->name));
    ASSERT_TRUE(this->WaitInRoom(later));
    // 114 went with its sender, actor 2, while 121 stays because its sender, actor 1, is still in
    // the room.
    ASSERT_EQ(later.watch->events.size(), 1u);
    EXPECT_EQ(later.watch->events[0].code, 121);
}

TYPED_TEST(RoomContract, AnEventGoesToItsReceiversOnly) {
    auto players = this->RoomOf(3, RaceOptions(3));
    struct Case {
        ReceiverGroup receivers;
        std::vector<int> actors;
        std::set<int> reached;
    };
    // The sender is actor 2, so the others are 1 and 3, and the master is 1, who created the room.
    const Case cases[] = {
        {ReceiverGroup::Others, {}, {1, 3}},
        {ReceiverGroup::All, {}, {1, 2, 3}},
        {ReceiverGroup::MasterClient, {}, {1}},
        {ReceiverGroup::Actors, {3}, {3}},
    };
    size_t markers = 0;
    for (const Case& c : cases) {
        ++markers;
        std::vector<size_t> before;
        for (Peer* p : players)
            before.push_back(p->watch->events.size());
        // The list of actors matters for the Actors case; the other cases leave it empty.
        RaiseEventOptions options{c.receivers, EventCaching::DoNotCache, c.actors};
        ASSERT_TRUE(
            players[1]->client->RaiseEvent(7, int32_t{static_cast<int>(c.receivers)}, options));
        // A marker to everyone afterwards: once it is in, the event has been delivered or not.
        ASSERT_TRUE(players[1]->client->RaiseEvent(8, nullptr, {ReceiverGroup::All}));
        for (size_t i = 0; i < players.size(); ++i) {
            RoomWatch& w = *players[i]->watch;
            // Markers add up over the cases, so the third case waits until three have arrived.
            ASSERT_TRUE(this->Until([&] {
                return static_cast<size_t>(std::count_if(
                           w.events.begin(), w.events.end(),
                           [](const ReceivedEvent& e) { return e.code == 8; })) == markers;
            }));
            // Two new events mean the event and its marker, one means the marker alone. This needs
            // the events of one sender to arrive in the order they were sent.
            const bool got = w.events.size() - before[i] == 2;
            EXPECT_EQ(got, c.reached.count(static_cast<int>(i) + 1) == 1)
                << "receivers " << static_cast<int>(c.receivers) << ", actor " << i + 1;
        }
    }
}

TYPED_TEST(RoomContract, ARemoteCallReachesOnlyItsTargets) {
    auto players = this->RoomOf(3, RaceOptions(3));
    Peer& a = *players[0];
    auto viewId = a->Instantiate("PlayerManager", nullptr);
    ASSERT_TRUE(viewId);
    // Actor 1's first object in the room has this view id.
    EXPECT_EQ(*viewId, 1001);
    struct Case {
        RpcTarget target;
        // Used by the Player target; the other cases pass 0.
        int actor;
        std::set<int> reached;
    };
    const Case cases[] = {
        {RpcTarget::All, 0, {1, 2, 3}},
        {RpcTarget::Others, 0, {2, 3}},
        {RpcTarget::MasterClient, 0, {1}},
        {RpcTarget::Player, 2, {2}},
    };
    size_t markers = 0;
    // Held as an RpcMethod so that the recorded method can be compared with it directly.
    const RpcMethod marker = std::string("Marker");
    for (const Case& c : cases) {
        ++markers;
        std::vector<size_t> before;
        for (Peer* p : players)
            before.push_back(p->watch->rpcs.size());
        // The target's number travels as the argument, so a call left over from an earlier case
        // would not pass for this one.
        const RoomValue args = RoomValue::Array{uint8_t{static_cast<uint8_t>(c.target)}};
        ASSERT_TRUE(
            a->Rpc(*viewId, std::string("RpcSendPlayAgainRequest"), args, c.target, c.actor));
        ASSERT_TRUE(a->Rpc(*viewId, std::string("Marker"), nullptr, RpcTarget::All));
        for (size_t i = 0; i < players.size(); ++i) {
            RoomWatch& w = *players[i]->watch;
            ASSERT_TRUE(this->Until([&] {
                return static_cast<size_t>(std::count_if(
                           w.rpcs.begin(), w.rpcs.end(),
                           [&](const RpcCall& r) { return r.method == marker; })) == markers;
            }));
            const bool got = w.rpcs.size() - before[i] == 2;
            EXPECT_EQ(got, c.reached.count(static_cast<int>(i) + 1) == 1)
                << "target " << static_cast<int>(c.target) << ", actor " << i + 1;
            if (got) {
                // The marker is the last entry, so the call under test is the one before it.
                const RpcCall& call = w.rpcs[w.rpcs.size() - 2];
                EXPECT_EQ(call.sender, 1);
                EXPECT_EQ(call.viewId, *viewId);
                EXPECT_EQ(call.args, args);
            }
        }
    }
    // The client accepts the call although there is no actor 42; the refusal comes back from the
    // service as a request error.
    ASSERT_TRUE(
        a->Rpc(*viewId, std::string("RpcDenyPlayAgainRequest"), nullptr, RpcTarget::Player, 42));
    ASSERT_TRUE(this->Until([&] { return !a.watch->requestErrors.empty(); }));
    EXPECT_EQ(a.watch->requestErrors.back(), rooms::error::NO_SUCH_ACTOR);
}

TYPED_TEST(RoomContract, TheStateStreamArrivesInOrderAtTheOthersOnly) {
    auto players = this->RoomOf(2, RaceOptions());
    Peer& a = *players[0];
    Peer& b = *players[1];
    auto viewId = a->Instantiate("PlayerBike", RoomValue::Map{{"color", "#ff0000ff"}});
    ASSERT_TRUE(viewId);
    ASSERT_TRUE(this->Until([&] { return b.watch->objects.size() == 1; }));
    const NetworkObject* seen = b->CurrentRoom()->Object(*viewId);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->owner, 1);
    EXPECT_EQ(seen->prefab, "PlayerBike");
    constexpr int FRAMES = 200;
    for (int seq = 0; seq < FRAMES; ++seq) {
        // The first two bytes hold the sequence number, high byte first, and the others a pattern
        // that depends on both the frame and the position. For frame 40, byte 2 is 280 + 2 = 282,
        // which is stored as 26.
        std::vector<uint8_t> frame(66);
        frame[0] = static_cast<uint8_t>(seq >> 8);
        frame[1] = static_cast<uint8_t>(seq);
        for (size_t i = 2; i < frame.size(); ++i)
            frame[i] = static_cast<uint8_t>(seq * 7 + i);
        // All 200 frames are sent without pumping in between, so a stream that dropped, merged or
        // reordered them would show below.
        ASSERT_TRUE(a->SendState(*viewId, frame));
    }
    ASSERT_TRUE(this->Until([&] { return b.watch->states.size() == FRAMES; }));
    for (int seq = 0; seq < FRAMES; ++seq) {
        const auto& [view, bytes] = b.watch->states[static_cast<size_t>(seq)];
        EXPECT_EQ(view, *viewId);
        // Has to stop the test on a wrong size, because the next lines index into the frame.
        ASSERT_EQ(bytes.size(), 66u);
        EXPECT_EQ((bytes[0] << 8) | bytes[1], seq);
        // The last byte shows that the frame came through to its end: for frame 199 it is 1393 +
        // 65 = 1458, stored as 178.
        EXPECT_EQ(bytes[65], static_cast<uint8_t>(seq * 7 + 65));
    }
    // The sender is expected to get none of his own frames, so time is given for any to arrive
    // before looking.
    this->world->Settle();
    EXPECT_TRUE(a.watch->states.empty());
    // Someone else's view is refused.
    ASSERT_TRUE(b->SendState(*viewId, std::vector<uint8_t>{1, 2}));
    ASSERT_TRUE(this->Until([&] { return !b.watch->requestErrors.empty(); }));
    EXPECT_EQ(b.watch->requestErrors.back(), rooms::error::NOT_OWNER);
}

TYPED_TEST(RoomContract, TheServerClockAgreesBetweenTwoClients) {
    auto players = this->RoomOf(2, RaceOptions());
    Peer& a = *players[0];
    Peer& b = *players[1];
    ASSERT_TRUE(this->Until(
        [&] { return a->ServerTimeRoundTrip() < 1000 && b->ServerTimeRoundTrip() < 1000; }));
    // Let both finish a burst, so each uses its best sample.
    this->world->PumpFor(0.5);
    // A signed difference of two wrapping timestamps, so it can be negative and its size is what
    // is compared.
    const int32_t difference = ServerClock::Difference(a->ServerTimestamp(), b->ServerTimestamp());
    ::testing::Test::RecordProperty("clockDifferenceMs", difference);
    ::testing::Test::RecordProperty("roundTripMs", std::to_string(a->ServerTimeRoundTrip()));
    EXPECT_LE(std::abs(difference), 3) << "round trips " << a->ServerTimeRoundTrip() << " and "
                                       << b->ServerTimeRoundTrip() << " ms";
    const uint32_t before = a->ServerTimestamp();
    this->world->PumpFor(0.2);
    const int32_t advanced = ServerClock::Difference(a->ServerTimestamp(), before);
    // 200 ms of pumping may read as little as 190 if the estimate is corrected meanwhile. The
    // upper limit is wide because real time can run on past the pump.
    EXPECT_GE(advanced, 190);
    EXPECT_LE(advanced, 400);
}

TYPED_TEST(RoomContract, AnInactivePlayerRejoinsWithinTheTtlAndNotAfterIt) {
    RoomOptions options = RaceOptions();
    // Short enough to wait out in real time, yet the whole first leave and rejoin has to fit
    // within these 800 ms.
    options.playerTtl = 800;
    auto players = this->RoomOf(2, options);
    Peer& a = *players[0];
    Peer& b = *players[1];
    const std::string name = a->CurrentRoom()->name;

    // The argument asks for the seat to be kept: the others see the player go inactive and not
    // leave.
    ASSERT_TRUE(b->LeaveRoom(true));
    ASSERT_TRUE(this->Until([&] { return a.watch->inactive.size() == 1; }));
    EXPECT_EQ(a.watch->inactive.back(), 2);
    EXPECT_TRUE(a->CurrentRoom()->Player(2)->isInactive);
    ASSERT_TRUE(this->Until([&] { return b->IsConnectedAndReady() && !b->InRoom(); }));
    // Written while b is away, so finding the value after his rejoin shows that he gets the room's
    // present state and not the one he left.
    ASSERT_TRUE(a->SetRoomProperties({{"rs", int32_t{55}}}));
    ASSERT_TRUE(this->Until([&] { return a.watch->roomChanges.size() == 1; }));
    ASSERT_TRUE(b->RejoinRoom(name));
    ASSERT_TRUE(this->WaitInRoom(b));
    EXPECT_EQ(b->LocalActorNumber(), 2);
    EXPECT_EQ(*b->CurrentRoom()->Property("rs"), RoomValue(int32_t{55}));
    ASSERT_TRUE(this->Until([&] { return a.watch->rejoined.size() == 1; }));
    EXPECT_FALSE(a->CurrentRoom()->Player(2)->isInactive);

    b->SimulateConnectionLoss();
    ASSERT_TRUE(this->Until([&] { return b->State() == ClientState::Disconnected; }));
    EXPECT_EQ(b->LastDisconnectCause(), DisconnectCause::Exception);
    ASSERT_TRUE(this->Until([&] { return a.watch->inactive.size() == 2; }));
    // The seat runs out after 0.8 s, and 1.9 s bounds how late the service may act on it.
    ASSERT_TRUE(this->Until([&] { return a.watch->left.size() == 1; }, 1.9));
    EXPECT_EQ(a->CurrentRoom()->Player(2), nullptr);
    ASSERT_TRUE(b->ReconnectAndRejoin());
    ASSERT_TRUE(this->Until([&] { return !b.watch->joinFailures.empty(); }));
    // The room still exists, as a is in it, so the answer is the expired seat and not an
    // unavailable room.
    EXPECT_EQ(b.watch->joinFailures.back(), SEAT_EXPIRED);
    EXPECT_FALSE(b->InRoom());
    EXPECT_TRUE(b->IsConnectedAndReady());
}

TYPED_TEST(RoomContract, ReconnectAndRejoinAfterADropKeepsTheActorNumber) {
    RoomOptions options = RaceOptions();
    options.playerTtl = 5000;
    auto players = this->RoomOf(2, options);
    Peer& a = *players[0];
    Peer& b = *players[1];
    a->SimulateConnectionLoss();
    ASSERT_TRUE(this->Until([&] { return a->State() == ClientState::Disconnected; }));
    ASSERT_TRUE(this->Until([&] { return b.watch->inactive.size() == 1; }));
    EXPECT_TRUE(b->IsMasterClient()) << "the master's drop hands the role on";
    // Cached while a is away, so it can reach him only through the cache when he comes back.
    ASSERT_TRUE(b->RaiseEvent(121, RoomValue::Array{uint8_t{3}},
                              {ReceiverGroup::All, EventCaching::AddToRoomCache}));
    ASSERT_TRUE(this->Until([&] { return b.watch->events.size() == 1; }));
    ASSERT_TRUE(a->ReconnectAndRejoin());
    ASSERT_TRUE(this->WaitInRoom(a));
    EXPECT_EQ(a->LocalActorNumber(), 1);
    // The rejoiner has his old number 1 back but not the role, which stays with actor 2.
    EXPECT_EQ(a->MasterClientId(), 2);
    // Stops the test before back() would be called on an empty list.
    ASSERT_FALSE(a.watch->events.empty());
    EXPECT_EQ(a.watch->events.back().code, 121);
    ASSERT_TRUE(this->Until([&] { return b.watch->rejoined.size() == 1; }));
    EXPECT_EQ(b.watch->rejoined.back(), 1);
}

TYPED_TEST(RoomContract, EqualSearchesAtTheSameMomentEndInOneRoom) {
    // All four are connected first, so the searches below go out directly after one another with
    // no pumping in between.
    std::vector<Peer*> searchers;
    for (int i = 0; i < 4; ++i)
        searchers.push_back(&this->Connected("s" + std::to_string(i)));
    for (Peer* p : searchers)
        ASSERT_TRUE(p->client->JoinRandomOrCreateRoom(RaceOptions()));
    ASSERT_TRUE(this->Until([&] {
        return std::all_of(searchers.begin(), searchers.end(),
                           [](Peer* p) { return p->client->InRoom(); });
    }));
    std::map<std::string, int> rooms;
    for (Peer* p : searchers)
        ++rooms[p->client->CurrentRoom()->name];
    // Four searchers and two seats a room make two full rooms. If searches missed a room still
    // being made, there would be three or four.
    EXPECT_EQ(rooms.size(), 2u);
    for (const auto& [name, count] : rooms)
        EXPECT_EQ(count, 2) << name;
}

TYPED_TEST(RoomContract, JoiningByNameFailsForUnknownAndClosedRooms) {
    Peer& host = this->Connected("host");
    RoomOptions closed = RaceOptions();
    closed.isOpen = false;
    ASSERT_TRUE(host->CreateRoom(std::nullopt, closed));
    ASSERT_TRUE(this->WaitInRoom(host)) << "the creator of a closed room still gets his seat";
    Peer& guest = this->Connected("guest");
    // The closed room has a free seat, so the refusal comes from its being closed and not from its
    // being full.
    ASSERT_TRUE(guest->JoinRoom(host->CurrentRoom()->name));
    ASSERT_TRUE(this->Until([&] { return guest.watch->joinFailures.size() == 1; }));
    // The first 20 characters of the version keep the name short and still hold the process id and
    // counter.
    ASSERT_TRUE(guest->JoinRoom("no-such-room-" + this->version.substr(0, 20)));
    ASSERT_TRUE(this->Until([&] { return guest.watch->joinFailures.size() == 2; }));
    // Both failures carry the same code, so a client cannot tell a closed room from one that does
    // not exist.
    EXPECT_EQ(guest.watch->joinFailures, (std::vector<int>{ROOM_UNAVAILABLE, ROOM_UNAVAILABLE}));
    EXPECT_TRUE(guest->IsConnectedAndReady());
}

}  // namespace
}  // namespace platform::test
