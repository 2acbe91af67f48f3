/*
 * Drives RaceRoomJoin through in-process room clients: a search or a join by name, the properties
 * written on entering, and the change to the next race of a rematch. The race settings are globals
 * shared by both sides, so a test assigns the second side's values just before that side acts.
 * RaceRoomJoin works on whichever client is current, and As swaps that client for a single call.
 * Answers arrive as simulated time runs, so outcomes are awaited with Until before they are read.
 */
#include "network/RaceRoomJoin.h"

#include "core/GameConstants.h"
#include "race/RoadHash.h"
#include "tests/src/network/NetworkFixture.h"

namespace Korvane::Tests {
namespace {

class RaceRoomJoinTest : public NetworkFixture {
protected:
    // The base must run first: it installs the current client before the manager is added to the
    // scene.
    void SetUp() override {
        NetworkFixture::SetUp();
        manager = AddManager();
        GameEnums::vehicleType = VehicleType::Car;
        GameEnums::carType = CarType::Zonda;
        GameEnums::raceType = RaceType::TargetSet;
        // These settings reappear in the first test: 10 becomes the room's "ra" of 10.0f, and
        // because TargetSet is a distance race, 30 becomes the player's "rcd" while the timer of
        // 120 is not sent.
        GameConstants::JoineeBettingAmount = 10;
        GameConstants::RaceDistance = 30;
        GameConstants::RaceTimer = 120;
        GameConstants::UserId = "41";
        GameConstants::PlayerName = "asha";
        // The first side's room takes its name from this code. Tests switch to KRSECONDCODE for
        // the second side, so the code left at the end tells whose was kept.
        GameConstants::UniqueRoomCode = "KRFIRSTCODE";
    }
    /// Runs `join` as the program's client `c` would.
    template <typename F>
    auto As(platform::RoomClient& c, F join) {
        // Only the call itself runs with `c` as the current client; what it starts is completed
        // later, inside Until, with the program's client back in place. The result is held so that
        // the client can be restored before returning, which means `join` must return a value.
        platform::RoomClient::SetCurrent(&c);
        auto result = join();
        platform::RoomClient::SetCurrent(client.get());
        return result;
    }
    MultiplayerManager* manager = nullptr;
};

// The first call finds no connection and returns false, but it starts one, so the client becomes
// ready without a Connect in the test. The second call searches, meets no room and creates one.
TEST_F(RaceRoomJoinTest, TheRandomJoinCarriesTheRaceAndTheNamedRoomMeetsTheSameSearch) {
    EXPECT_FALSE(RaceRoomJoin::JoinRace()) << "not connected: only a toast and a connection";
    ASSERT_TRUE(Until([&] { return client->IsConnectedAndReady(); })) << "it connected";
    ASSERT_TRUE(RaceRoomJoin::JoinRace());
    ASSERT_TRUE(Until([&] { return client->InRoom(); }));
    const platform::Room& room = *client->CurrentRoom();
    EXPECT_EQ(room.name, "KRFIRSTCODE") << "named by the server's race code";
    EXPECT_EQ(room.lobbyKeys, (std::vector<std::string>{"rm", "ra", "isg", "vt"}));
    EXPECT_EQ(*room.Property("ra"), platform::RoomValue(10.0f));
    EXPECT_EQ(client->Nickname(), "asha");
    const platform::RoomProperties& mine = client->LocalPlayer()->customProperties;
    EXPECT_EQ(mine.at("ct"), platform::RoomValue(uint8_t{2}));
    EXPECT_EQ(mine.at("uid"), platform::RoomValue("41"));
    EXPECT_EQ(mine.at("vc"), platform::RoomValue("FFFFFFFF")) << "no colour saved";
    EXPECT_EQ(mine.at("rcd"), platform::RoomValue(30.0f));
    EXPECT_FALSE(mine.count("rct")) << "a distance race sends its distance only";

    auto other = NewClient("ben");
    ASSERT_TRUE(Connected(*other));
    GameConstants::UniqueRoomCode = "KRSECONDCODE";
    // The race type changes as well, so neither a length left from the first join nor one made for
    // the new type may show up among the second player's properties.
    GameEnums::raceType = RaceType::TimeEvent;
    // The argument alone picks the room here, since the global code already holds a different
    // value.
    ASSERT_TRUE(As(*other, [] { return RaceRoomJoin::JoinRace_2("KRFIRSTCODE"); }));
    ASSERT_TRUE(Until([&] { return other->InRoom(); }));
    EXPECT_EQ(other->CurrentRoom()->name, "KRFIRSTCODE");
    const platform::RoomProperties& theirs = other->LocalPlayer()->customProperties;
    EXPECT_FALSE(theirs.count("rct") || theirs.count("rcd")) << "a join by name sends no length";
}

// WriteJoinProperties draws a seed, writes it under "rs" and returns it. A second writer replaces
// the seed, but the code under "urcod" stays with the room and overwrites the joiner's global one.
TEST_F(RaceRoomJoinTest, TheMasterWritesItsCodeAndTheJoinerAdoptsItWhileTheLaterSeedWins) {
    ASSERT_TRUE(Connected(*client));
    ASSERT_TRUE(RaceRoomJoin::JoinRace());
    ASSERT_TRUE(Until([&] { return client->InRoom(); }));
    // A fixed generator seed makes the drawn values, and so the number of redraws below,
    // repeatable.
    RaceRoomJoin::Random().seed(7);
    const int first = RaceRoomJoin::WriteJoinProperties();
    ASSERT_TRUE(Until([&] { return client->CurrentRoom()->Property("rs") != nullptr; }));
    EXPECT_EQ(*client->CurrentRoom()->Property("urcod"), platform::RoomValue("KRFIRSTCODE"));

    auto other = NewClient("ben");
    ASSERT_TRUE(Connected(*other));
    GameConstants::UniqueRoomCode = "KRSECONDCODE";
    ASSERT_TRUE(As(*other, [] { return RaceRoomJoin::JoinRace(); }));
    ASSERT_TRUE(Until([&] { return other->InRoom(); }));
    EXPECT_EQ(other->CurrentRoom()->name, "KRFIRSTCODE") << "the equal search meets the room";
    int second = -1;
    // Two draws can coincide, and then the wait for the room's "rs" would pass on the old value.
    // Each repeat is a complete write, so the last value returned is also the last one sent.
    do {
        second = As(*other, [] { return RaceRoomJoin::WriteJoinProperties(); });
    } while (second == first);
    EXPECT_EQ(GameConstants::UniqueRoomCode, "KRFIRSTCODE") << "the joiner takes the master's";
    // The new seed is read through the first client, which shows that it travelled through the
    // service and is not just the writer's own copy.
    ASSERT_TRUE(Until([&] {
        return *client->CurrentRoom()->Property("rs") == platform::RoomValue(int32_t(second));
    }));
    EXPECT_EQ(*client->CurrentRoom()->Property("urcod"), platform::RoomValue("KRFIRSTCODE"));
    EXPECT_GE(second, 0);
    EXPECT_LT(second, RaceRoomJoin::SEED_COUNT);
}

// The creator never calls WriteJoinProperties here, so the code can only come from the properties
// the room was created with.
TEST_F(RaceRoomJoinTest, AJoinerBeforeTheMastersFirstWriteStillTakesTheRoomsRaceCode) {
    ASSERT_TRUE(Connected(*client));
    ASSERT_TRUE(RaceRoomJoin::JoinRace());
    ASSERT_TRUE(Until([&] { return client->InRoom(); }));
    // This has to be an ASSERT, because the next line dereferences the property.
    ASSERT_NE(client->CurrentRoom()->Property("urcod"), nullptr) << "created with the code";
    EXPECT_EQ(*client->CurrentRoom()->Property("urcod"), platform::RoomValue("KRFIRSTCODE"));

    auto other = NewClient("ben");
    ASSERT_TRUE(Connected(*other));
    GameConstants::UniqueRoomCode = "KRSECONDCODE";
    ASSERT_TRUE(As(*other, [] { return RaceRoomJoin::JoinRace(); }));
    ASSERT_TRUE(Until([&] { return other->InRoom(); }));
    EXPECT_EQ(other->CurrentRoom()->name, "KRFIRSTCODE") << "the equal search meets the room";
    As(*other, [] { return RaceRoomJoin::WriteJoinProperties(); });
    EXPECT_EQ(GameConstants::UniqueRoomCode, "KRFIRSTCODE") << "the joiner takes the creator's";
    EXPECT_EQ(*client->CurrentRoom()->Property("urcod"), platform::RoomValue("KRFIRSTCODE"));
}

// Being master does not entitle a client to replace a code the room already has: the existing code
// decides, and the master still adds its seed.
TEST_F(RaceRoomJoinTest, AJoinerWhoIsMasterTakesTheRoomsCodeInsteadOfWritingItsOwn) {
    ASSERT_TRUE(Connected(*client));
    ASSERT_TRUE(RaceRoomJoin::JoinRace());
    ASSERT_TRUE(Until([&] { return client->InRoom(); }));
    auto other = NewClient("ben");
    ASSERT_TRUE(Connected(*other));
    GameConstants::UniqueRoomCode = "KRSECONDCODE";
    ASSERT_TRUE(As(*other, [] { return RaceRoomJoin::JoinRace(); }));
    ASSERT_TRUE(Until([&] { return other->InRoom(); }));
    // The joiner's connection came first: the service made it master before the creator wrote.
    ASSERT_TRUE(client->SetMasterClient(other->LocalActorNumber()));
    // The hand-over is a request to the service. Without this wait the write could run while the
    // second client is still a plain joiner, and the test would repeat the previous case.
    ASSERT_TRUE(Until([&] { return other->IsMasterClient(); }));
    As(*other, [] { return RaceRoomJoin::WriteJoinProperties(); });
    EXPECT_EQ(GameConstants::UniqueRoomCode, "KRFIRSTCODE") << "both record the room's race";
    // The seed is awaited at the first client so that the code is read after the new master's
    // write has arrived.
    ASSERT_TRUE(Until([&] { return client->CurrentRoom()->Property("rs") != nullptr; }));
    EXPECT_EQ(*client->CurrentRoom()->Property("urcod"), platform::RoomValue("KRFIRSTCODE"))
        << "the creator's code stays the room's";
}

TEST_F(RaceRoomJoinTest, AGrantedRematchGivesTheRoomTheNextRacesCodeAndForgetsTheLastRace) {
    // Refused outside a room, the call must also leave the global code as it was.
    EXPECT_FALSE(RaceRoomJoin::StartNextRace({"KRNEXTCODE", "ticket"})) << "outside a room";
    EXPECT_EQ(GameConstants::UniqueRoomCode, "KRFIRSTCODE");
    ASSERT_TRUE(Connected(*client));
    ASSERT_TRUE(RaceRoomJoin::JoinRace());
    ASSERT_TRUE(Until([&] { return client->InRoom(); }));
    auto other = NewClient("ben");
    ASSERT_TRUE(Connected(*other));
    ASSERT_TRUE(other->JoinRoom("KRFIRSTCODE"));
    ASSERT_TRUE(Until([&] { return other->InRoom(); }));
    // These keys must be gone after the call, while "parn", written together with them, must
    // survive it.
    const std::vector<std::string> lastRace{"rcw", "gre", "rwi", "cdt", "ecdt", "gcdt"};
    client->SetRoomProperties({{"rcw", int32_t{1}},
                               {"gre", true},
                               {"rwi", int32_t{1}},
                               {"cdt", int32_t{5000}},
                               {"ecdt", true},
                               {"gcdt", int32_t{9000}},
                               {"parn", "a-guid"}});
    ASSERT_TRUE(Until([&] { return other->CurrentRoom()->Property("gcdt") != nullptr; }));

    // "rdh" belongs to a player, not to the room. It has to be visible to the first client
    // beforehand, or its absence later would prove nothing.
    other->SetPlayerProperties({{"rdh", "last-road"}});
    ASSERT_TRUE(Until([&] {
        const platform::RoomPlayer* ben = client->CurrentRoom()->Player(other->LocalActorNumber());
        return ben && ben->customProperties.count("rdh");
    }));
    ASSERT_TRUE(As(*other, [] { return RaceRoomJoin::StartNextRace({"KRNEXTCODE", "ticket"}); }));
    EXPECT_EQ(GameConstants::UniqueRoomCode, "KRNEXTCODE");
    EXPECT_EQ(other->joinTicket, "ticket") << "a later rejoin shows the new race's ticket";
    ASSERT_TRUE(Until([&] {
        return *client->CurrentRoom()->Property("urcod") == platform::RoomValue("KRNEXTCODE");
    }));
    // No further wait comes before these checks, so the removals must arrive no later than the new
    // code.
    for (const std::string& key : lastRace)
        EXPECT_EQ(client->CurrentRoom()->Property(key), nullptr) << key;
    EXPECT_NE(client->CurrentRoom()->Property("parn"), nullptr) << "the rematch marker stays";
    ASSERT_TRUE(Until([&] {
        return !client->CurrentRoom()
                    ->Player(other->LocalActorNumber())
                    ->customProperties.count("rdh");
    })) << "the next race compares the new roads";

    // Both sides share one global in this process, so the old code is put back to stand for the
    // side that did not call StartNextRace. TakeRoomCode then copies the code from the current
    // client's room.
    GameConstants::UniqueRoomCode = "KRFIRSTCODE";  // the other side still holds the last one
    RaceRoomJoin::TakeRoomCode();
    EXPECT_EQ(GameConstants::UniqueRoomCode, "KRNEXTCODE");
}

TEST_F(RaceRoomJoinTest, TheNextRoomNeverSeesTheLastRacesRoadFingerprint) {
    // The key is declared in two classes and has to be the same in both, or the join would clear a
    // different property from the one RoadHash names.
    EXPECT_EQ(RaceRoomJoin::ROAD_HASH_PROP_KEY, RoadHash::ROAD_HASH_PROP_KEY);
    ASSERT_TRUE(Connected(*client));
    // The property is set before there is a room, so without clearing it the client's player would
    // carry it into the next one.
    client->SetPlayerProperties({{"rdh", "last-road"}});
    ASSERT_TRUE(RaceRoomJoin::JoinRace());
    ASSERT_TRUE(Until([&] { return client->InRoom(); }));
    EXPECT_FALSE(client->LocalPlayer()->customProperties.count("rdh"));
    // The present "uid" shows that the join did send player properties, so the missing "rdh" is a
    // real removal and not just an empty player.
    EXPECT_TRUE(client->LocalPlayer()->customProperties.count("uid"));
}

}  // namespace
}  // namespace Korvane::Tests
