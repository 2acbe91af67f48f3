// Two room-service processes sharing matchmaking through a local redis-server: C++ clients whose
// searches reach different processes meet in one room and hear each other, and both processes
// check join tickets with the same secret.
#include "platform/engine/Engine.h"
#include "platform/rooms/ColyseusBackend.h"
#include "platform/rooms/RoomClient.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ColyseusWorld.h"
#include "RedisServerProcess.h"
#include "RoomServiceProcess.h"
#include "RoomWatch.h"

namespace platform::test {
namespace {

class RoomsProcessesIntegration : public ::testing::Test {
protected:
    // Runs once for the whole suite and reports nothing itself: an early return leaves redis null
    // or services empty, and SetUp turns that state into a skip or a failure for each test.
    static void SetUpTestSuite() {
        if (!RedisServerProcess::Installed()) return;
        redis = RedisServerProcess::Start();
        if (!redis) return;
        // Redis must be up first because its URL goes into the options of both services. A service
        // that fails to start is still pushed, as a null pointer.
        for (int k = 0; k < 2; ++k)
            services.push_back(RoomServiceProcess::Start(0, {"--redis", redis->Url()}));
    }
    static void TearDownTestSuite() {
        // The services stop before redis goes away, since they use it until they exit. Null
        // entries from a failed start are passed over.
        for (auto& s : services)
            if (s) s->Stop();
        services.clear();
        redis.reset();
    }
    void SetUp() override {
        if (!RedisServerProcess::Installed())
            GTEST_SKIP() << "redis-server is not installed (scripts/setup installs it)";
        // A missing redis-server only skips, but an installed one that won't start is a failure.
        // The size is checked before the two entries are indexed, and null entries are caught
        // after that.
        ASSERT_TRUE(redis) << "redis-server did not start";
        ASSERT_EQ(services.size(), 2u);
        ASSERT_TRUE(services[0] && services[1])
            << "a room service did not start (it needs node and npm ci in rooms/)";
    }

    /// A connected client whose matchmaking goes to service `k`.
    std::unique_ptr<RoomClient> ClientOf(size_t k,
                                         std::string ticket = RoomServiceProcess::Ticket()) {
        ColyseusBackend::Settings settings;
        settings.port = services[k]->Port();
        auto client =
            std::make_unique<RoomClient>(engine, std::make_unique<ColyseusBackend>(settings));
        client->appVersion = "processes-" + std::to_string(::getpid());
        // The default ticket is made anew for each call, so every client without an explicit one
        // is a different player. A forged ticket still gets through the connection expected below;
        // it is refused only at the join.
        client->joinTicket = std::move(ticket);
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. The client is returned even if it did not connect.
        EXPECT_TRUE(client->Connect());
        EXPECT_TRUE(PumpRealtime(
            engine, [&] { return client->IsConnectedAndReady(); }, 10));
        return client;
    }

    // The mode is both a room property and a lobby key, and two players fill a room. Each test
    // passes its own mode, while clients meant to meet must pass the same one.
    static RoomOptions RaceOptions(const std::string& mode) {
        RoomOptions options;
        options.maxPlayers = 2;
        options.lobbyKeys = {"rm"};
        options.customProperties = {{"rm", mode}};
        return options;
    }

    // A new engine for each test, unlike the static processes below. As a fixture member it
    // outlives the clients that are local to a test body.
    Engine engine;
    static inline std::unique_ptr<RedisServerProcess> redis;
    static inline std::vector<std::unique_ptr<RoomServiceProcess>> services;
};

TEST_F(RoomsProcessesIntegration, PlayersWhoseSearchesReachDifferentProcessesMeetAndHearEachOther) {
    auto one = ClientOf(0);
    auto two = ClientOf(1);
    RoomWatch watchOne(*one);
    RoomWatch watchTwo(*two);
    const RoomOptions options = RaceOptions("meet-" + std::to_string(::getpid()));
    ASSERT_TRUE(one->JoinRandomOrCreateRoom(options));
    // The first client is in its room before the second one searches, so the second search, sent
    // to the other process, has to find a room that already exists.
    ASSERT_TRUE(PumpRealtime(
        engine, [&] { return one->InRoom(); }, 10));
    ASSERT_TRUE(two->JoinRandomOrCreateRoom(options));
    // Each client learns of the second join on its own, so the wait covers both the joiner's state
    // and the first client's player list.
    ASSERT_TRUE(PumpRealtime(
        engine, [&] { return two->InRoom() && one->CurrentRoom()->players.size() == 2; }, 10));
    EXPECT_EQ(two->CurrentRoom()->name, one->CurrentRoom()->name);
    EXPECT_EQ(two->CurrentRoom()->players.size(), 2u);

    ASSERT_TRUE(one->RaiseEvent(101, int32_t{7}));
    ASSERT_TRUE(two->RaiseEvent(102, int32_t{8}));
    ASSERT_TRUE(PumpRealtime(
        engine, [&] { return !watchOne.events.empty() && !watchTwo.events.empty(); }, 10));
    // The checks are crossed: client two must have 101 from client one, and client one 102 from
    // client two. A client that recorded its own event first would fail here.
    EXPECT_EQ(watchTwo.events[0].code, 101);
    EXPECT_EQ(watchTwo.events[0].payload, RoomValue(int32_t{7}));
    EXPECT_EQ(watchOne.events[0].code, 102);
    EXPECT_EQ(watchOne.events[0].payload, RoomValue(int32_t{8}));
    EXPECT_TRUE(watchOne.joinFailures.empty());
    EXPECT_TRUE(watchTwo.joinFailures.empty());
}

TEST_F(RoomsProcessesIntegration, TenSearchesSpreadOverBothProcessesFillFiveRooms) {
    std::vector<std::unique_ptr<RoomClient>> clients;
    // Even indices go to service 0 and odd ones to service 1, five clients each. ClientOf waits
    // for every connection, so all ten are ready before the first search.
    for (size_t i = 0; i < 10; ++i)
        clients.push_back(ClientOf(i % 2));
    const RoomOptions options = RaceOptions("ten-" + std::to_string(::getpid()));
    // The engine isn't pumped between these calls, so the ten searches are under way together
    // instead of one after another.
    for (auto& c : clients)
        ASSERT_TRUE(c->JoinRandomOrCreateRoom(options));
    ASSERT_TRUE(PumpRealtime(
        engine,
        [&] {
            // InRoom is tested first because CurrentRoom is dereferenced right after it. One
            // client without a full room keeps the wait going.
            for (auto& c : clients)
                if (!c->InRoom() || c->CurrentRoom()->players.size() != 2) return false;
            return true;
        },
        20));
    std::map<std::string, int> rooms;
    for (auto& c : clients)
        ++rooms[c->CurrentRoom()->name];
    // Ten clients in rooms of two give 10 / 2 = 5 different names.
    EXPECT_EQ(rooms.size(), 5u);
}

TEST_F(RoomsProcessesIntegration, EitherProcessRefusesATicketSignedWithAnotherSecret) {
    // The right shape and a MAC of 64 hex digits, but not made with the shared secret.
    const std::string good = RoomServiceProcess::Ticket();
    // Only the last 64 characters are replaced, so the version, user, code, expiry and final dot
    // stay valid and the MAC alone can cause the refusal.
    const std::string forged = good.substr(0, good.size() - 64) + std::string(64, 'a');
    for (size_t k = 0; k < 2; ++k) {
        auto client = ClientOf(k, forged);
        RoomWatch watch(*client);
        ASSERT_TRUE(client->JoinRandomOrCreateRoom(RaceOptions("forged")));
        // The search call itself succeeds; the refusal arrives later as a join failure, so it has
        // to be pumped for.
        ASSERT_TRUE(PumpRealtime(
            engine, [&] { return !watch.joinFailures.empty(); }, 10))
            << "service " << k;
        EXPECT_EQ(watch.joinFailures[0], 4215) << "service " << k;
        EXPECT_FALSE(client->InRoom());
    }
}

}  // namespace
}  // namespace platform::test
