/*
 * Checks what the clients exchange in a room: helpers that write and read single room keys, the
 * types that belong to the keys, and the packed state of a bike. The helpers write through a
 * client and read from its room, so a value is read back only after simulated steps have let the
 * room echo it. The key types and the bike state need no room and are called directly. Missing or
 * unfit input has to end in a defined way: a default, a refusal or a clamped value.
 */
#include "NetworkFixture.h"
#include "network/BikeNetworkState.h"
#include "network/GameCountdownTimerExtensions.h"
#include "network/GameManagerExtensions.h"
#include "network/RaceCountdownTimerExtensions.h"
#include "network/RoomPropertyTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Korvane::Tests {
namespace {

using platform::RoomValue;

// ---- the key helpers ----

class RoomKeyHelpersTest : public NetworkFixture {
protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        ASSERT_TRUE(Connected(*client));
        ASSERT_TRUE(client->CreateRoom(std::nullopt,
                                       MultiplayerManager::RaceRoomOptions(Race(), LobbyKeys())));
        // Being in the room is not enough: the timer helpers write the server's time, so the
        // client must know that as well.
        ASSERT_TRUE(Until([&] { return client->InRoom() && client->HasServerTime(); }));
    }
    const platform::Room* Room() const { return client->CurrentRoom(); }
    /// Until the room has echoed the last write.
    void Echo() { sim.Step(3); }
};

TEST_F(RoomKeyHelpersTest, ReadsGiveTheirDefaultsWithoutRoomOrKey) {
    // The cast gives both list elements the same pointer type, without which the loop's list could
    // not be deduced. A null room and a room without the keys must read alike.
    for (const platform::Room* room : {static_cast<const platform::Room*>(nullptr), Room()}) {
        EXPECT_EQ(RaceCountdownTimerExtensions::GetCountdownTimer(room), 0);
        EXPECT_FALSE(RaceCountdownTimerExtensions::GetIsTimerEnds(room));
        EXPECT_EQ(GameCountdownTimerExtensions::GetRaceCountdownTimer(room), 0);
        EXPECT_EQ(GameManagerExtensions::GetWinner(room), -1);
    }
}

TEST_F(RoomKeyHelpersTest, TimersHoldTheServerTimeOfTheirWriteUntilRemoved) {
    const auto before = static_cast<int32_t>(client->ServerTimestamp());
    ASSERT_TRUE(RaceCountdownTimerExtensions::SetCountdownTimer(client.get()));
    ASSERT_TRUE(GameCountdownTimerExtensions::SetRaceCountdownTimer(client.get()));
    Echo();
    const int cdt = RaceCountdownTimerExtensions::GetCountdownTimer(Room());
    EXPECT_GE(cdt - before, 0);
    EXPECT_LE(cdt - before, 20) << "written in the same frame";
    EXPECT_EQ(Room()->Property("cdt")->GetType(), RoomValue::Type::Int);
    // Both timers were written with no step between them, so they hold the same server time
    // although they live under different keys.
    EXPECT_EQ(GameCountdownTimerExtensions::GetRaceCountdownTimer(Room()), cdt);
    ASSERT_TRUE(RaceCountdownTimerExtensions::RemoveTimer(client.get()));
    ASSERT_TRUE(GameCountdownTimerExtensions::RemoveTimeEventTimer(client.get()));
    Echo();
    // Removal deletes the property instead of writing 0; the 0 read afterwards is the reader's
    // default.
    EXPECT_EQ(Room()->Property("cdt"), nullptr);
    EXPECT_EQ(Room()->Property("gcdt"), nullptr);
    EXPECT_EQ(RaceCountdownTimerExtensions::GetCountdownTimer(Room()), 0);
}

TEST_F(RoomKeyHelpersTest, WinnerAndTimerEndKeepWhatWasWritten) {
    ASSERT_TRUE(RaceCountdownTimerExtensions::SetIsTimerEnds(client.get(), true));
    ASSERT_TRUE(
        GameManagerExtensions::SetWinner(client.get(), GameManagerExtensions::WINNER_IS_READER));
    Echo();
    EXPECT_TRUE(RaceCountdownTimerExtensions::GetIsTimerEnds(Room()));
    // The marker WINNER_IS_READER is -100, so it cannot be mistaken for -1, which means no winner
    // yet, or for an actor number from 0 upwards.
    EXPECT_EQ(GameManagerExtensions::GetWinner(Room()), -100);
    ASSERT_TRUE(GameManagerExtensions::SetWinner(client.get(), 0));
    Echo();
    EXPECT_EQ(GameManagerExtensions::GetWinner(Room()), 0) << "actor 0 is a winner, not -1";
}

// Text under "rcw" and an integer under "ecdt" are not converted, so the readers give -1 and
// false. The 64-bit integer under "cdt" differs from the written type only in width, so its 7 is
// read.
TEST_F(RoomKeyHelpersTest, ValuesOfAnotherTypeReadAsTheirDefault) {
    ASSERT_TRUE(client->SetRoomProperties({{"rcw", RoomValue("2")},
                                           {"ecdt", RoomValue(int32_t{1})},
                                           {"cdt", RoomValue(int64_t{7})}}));
    Echo();
    EXPECT_EQ(GameManagerExtensions::GetWinner(Room()), -1);
    EXPECT_FALSE(RaceCountdownTimerExtensions::GetIsTimerEnds(Room()));
    EXPECT_EQ(RaceCountdownTimerExtensions::GetCountdownTimer(Room()), 7) << "a widened int";
}

TEST_F(RoomKeyHelpersTest, WritesOutsideARoomDoNothing) {
    ASSERT_TRUE(client->LeaveRoom());
    // Leaving takes effect only as time runs. Without the wait the setters could still find the
    // room and succeed.
    ASSERT_TRUE(Until([&] { return !client->InRoom(); }));
    EXPECT_FALSE(RaceCountdownTimerExtensions::SetCountdownTimer(client.get()));
    EXPECT_FALSE(RaceCountdownTimerExtensions::SetIsTimerEnds(client.get(), true));
    EXPECT_FALSE(GameCountdownTimerExtensions::SetRaceCountdownTimer(client.get()));
    EXPECT_FALSE(GameManagerExtensions::SetWinner(client.get(), 1));
    // SetWinner must also accept a null client and report failure instead of dereferencing it.
    EXPECT_FALSE(GameManagerExtensions::SetWinner(nullptr, 1));
}

// ---- property types ----

TEST(RoomPropertyTypes, MatchingPropertiesAreTheLobbyKeysWithTheirTypes) {
    // The arguments turn into typed values: TimeEvent gives the byte 1, the amount 50 the float
    // 50.0f, Bike the byte 1, and the flag selects "STAGING" when true and "LIVE" when false.
    const platform::RoomProperties matching =
        RoomPropertyTypes::MatchingProperties(RaceType::TimeEvent, 50, true, VehicleType::Bike);
    EXPECT_EQ(matching,
              (platform::RoomProperties{
                  {"rm", uint8_t{1}}, {"ra", 50.0f}, {"isg", "STAGING"}, {"vt", uint8_t{1}}}));
    EXPECT_EQ(RoomPropertyTypes::LobbyKeys(), (std::vector<std::string>{"rm", "ra", "isg", "vt"}));
    // An empty result means no objection, so the properties built for matching must pass the check
    // on room changes themselves.
    EXPECT_EQ(RoomPropertyTypes::CheckRoomChanges(matching), std::nullopt);
    EXPECT_EQ(
        RoomPropertyTypes::MatchingProperties(RaceType::TargetSet, 10, false, VehicleType::Car)
            .at("isg"),
        RoomValue("LIVE"));
}

TEST(RoomPropertyTypes, ChangesAreCheckedAgainstTheirKeysType) {
    struct Case {
        const char* name;
        platform::RoomProperties changes;
        bool player;
        bool fits;
    };
    // The exact type counts, not just the value: a seed of 5 fails as a byte, and an amount of
    // 10.0 fails as a double. A null value stands for a removal and fits. The same key can be
    // known on one side only, as "ct" is for players.
    const Case cases[] = {
        {"seed and code", {{"rs", int32_t{512}}, {"urcod", "R-1"}}, false, true},
        {"a seed as a byte", {{"rs", uint8_t{5}}}, false, false},
        {"an amount as a double", {{"ra", 10.0}}, false, false},
        {"a removal", {{"parn", nullptr}}, false, true},
        {"the reserved theme key", {{"rt", uint8_t{1}}}, false, false},
        {"a player key on the room", {{"ct", uint8_t{1}}}, false, false},
        {"player vehicle and colour", {{"vt", uint8_t{0}}, {"vc", "#FF0000FF"}}, true, true},
        {"race timer as an int", {{"rct", int32_t{120}}}, true, false},
        {"avatar", {{"an", int32_t{3}}}, true, true},
    };
    for (const Case& c : cases) {
        const auto why = c.player ? RoomPropertyTypes::CheckPlayerChanges(c.changes)
                                  : RoomPropertyTypes::CheckRoomChanges(c.changes);
        // The check returns a reason only when something does not fit, so `fits` is the opposite
        // of having one; the reason is printed if the expectation fails.
        EXPECT_EQ(!why.has_value(), c.fits) << c.name << ": " << why.value_or("fits");
    }
    EXPECT_EQ(RoomPropertyTypes::OfRoomKey("rcw"), RoomValue::Type::Int);
    EXPECT_EQ(RoomPropertyTypes::OfPlayerKey("uid"), RoomValue::Type::String);
    EXPECT_EQ(RoomPropertyTypes::OfRoomKey("rt"), std::nullopt);
}

// ---- the bike state ----

float AngleBetween(platform::Quaternion a, platform::Quaternion b) {
    // A quaternion and its negation are the same rotation, so the sign of the dot product is
    // dropped.
    const float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    // Rounding can lift the product of two equal rotations slightly above 1, where acos gives NaN,
    // hence the cap. A product of 0.5 gives 2 * 60 = 120 degrees.
    return 2 * std::acos(std::min(1.0f, dot)) * 57.29578f;  // degrees
}

// The fields hold different values of both signs, so one that is decoded into another's place
// shows up.
BikeNetworkState ABikeInMotion() {
    BikeNetworkState s;
    s.accelBack = 0.25f;
    s.steerAmount = -0.6f;
    s.accelFwd = 1;
    s.crash = true;
    s.position = {3.5f, 0.75f, 48211.125f};
    s.rotation = platform::Quaternion::Euler(-4, 173, 21);
    s.velocity = {-1.5f, 0.2f, -61.3f};
    s.frontWheelRotation = platform::Quaternion::Euler(250, -30, 0);
    s.rearWheelRotation = platform::Quaternion::Euler(-95, 0, 0);
    return s;
}

TEST(BikeNetworkState, RoundTripsTheNineValuesInOrder) {
    const BikeNetworkState sent = ABikeInMotion();
    const auto bytes = sent.Encode();
    const auto got = BikeNetworkState::Decode(bytes);
    ASSERT_TRUE(got);
    // The tolerances say how much the packing may lose: 1/127 for the controls, 1/64 for velocity
    // and a quarter of a degree for rotations. A steering of -0.6 may thus come back about 0.008
    // off, while positions must be equal.
    EXPECT_NEAR(got->accelBack, sent.accelBack, 1.0f / 127);
    EXPECT_NEAR(got->steerAmount, sent.steerAmount, 1.0f / 127);
    EXPECT_EQ(got->accelFwd, 1.0f);
    EXPECT_TRUE(got->crash);
    EXPECT_EQ(got->position.x, sent.position.x);
    EXPECT_EQ(got->position.y, sent.position.y);
    EXPECT_EQ(got->position.z, sent.position.z) << "exact far down the road";
    EXPECT_LT(AngleBetween(got->rotation, sent.rotation), 0.25f);
    EXPECT_LT(AngleBetween(got->frontWheelRotation, sent.frontWheelRotation), 0.25f);
    EXPECT_LT(AngleBetween(got->rearWheelRotation, sent.rearWheelRotation), 0.25f);
    EXPECT_NEAR(got->velocity.x, sent.velocity.x, 1.0f / 64);
    EXPECT_NEAR(got->velocity.z, sent.velocity.z, 1.0f / 64);
    BikeNetworkState upright;
    upright.rotation = {0, 0, 0, -1};  // the same rotation as the identity
    EXPECT_LT(AngleBetween(BikeNetworkState::Decode(upright.Encode())->rotation, {}), 0.01f);
    EXPECT_FALSE(BikeNetworkState::Decode(upright.Encode())->crash);
}

TEST(BikeNetworkState, FitsTheStreamBudgetAtTenPerSecond) {
    // Per frame on the wire: the WebSocket header with the client's mask (6), the message
    // code and type (2), the view id (4).
    constexpr size_t framing = 6 + 2 + 4;
    // Framing adds 12 bytes to each state. At 27 bytes a state costs (27 + 12) * 10 = 390 and
    // passes; at 28 it reaches 400 and fails, so a new field has little room.
    EXPECT_LT((BikeNetworkState::ENCODED_SIZE + framing) * 10, 400u);
}

// A wrapped value would turn full steering into some other steering, so the encoder must hold each
// value at its limit.
TEST(BikeNetworkState, OutOfRangeValuesAreClampedNotWrapped) {
    BikeNetworkState s;
    s.steerAmount = 3;
    // NaN compares false with everything and can slip through a plain clamp, so it needs its own
    // rule: it is sent as 0.
    s.accelFwd = std::numeric_limits<float>::quiet_NaN();
    s.velocity = {900, -900, 0};
    s.rotation = {0, 0, 0, 0};  // no rotation at all: sent as the identity
    const auto got = BikeNetworkState::Decode(s.Encode());
    ASSERT_TRUE(got);
    EXPECT_EQ(got->steerAmount, 1.0f);
    EXPECT_EQ(got->accelFwd, 0.0f);
    // The same 900 is held at different limits, because vertical speed has its own maximum. The
    // sign must survive the clamp.
    EXPECT_NEAR(got->velocity.x, BikeNetworkState::MAX_SPEED, 0.02f);
    EXPECT_NEAR(got->velocity.y, -BikeNetworkState::MAX_VERTICAL_SPEED, 0.02f);
    EXPECT_LT(AngleBetween(got->rotation, {}), 0.01f);
}

TEST(BikeNetworkState, BytesFromAnotherClientAreCheckedBeforeUse) {
    auto bytes = ABikeInMotion().Encode();
    // The length must match exactly: one byte less is refused here, and one byte more below.
    EXPECT_FALSE(
        BikeNetworkState::Decode(std::span(bytes).first(BikeNetworkState::ENCODED_SIZE - 1)));
    std::vector<uint8_t> longer(bytes.begin(), bytes.end());
    longer.push_back(0);
    EXPECT_FALSE(BikeNetworkState::Decode(longer));
    auto otherFormat = bytes;
    // The format number sits in the lowest two bits of the first byte. The mask clears them and
    // the next number modulo 4 goes in, so 1 becomes 2 and 3 becomes 0, while the upper six bits
    // stay as they were.
    otherFormat[0] =
        static_cast<uint8_t>((otherFormat[0] & ~3u) | ((BikeNetworkState::FORMAT + 1) & 3u));
    EXPECT_FALSE(BikeNetworkState::Decode(otherFormat));
    // Unlike the controls and velocity, a position is not clamped: the infinity passes through
    // Encode, and it is Decode that refuses the whole state.
    BikeNetworkState lost;
    lost.position.y = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(BikeNetworkState::Decode(lost.Encode()));
}

}  // namespace
}  // namespace Korvane::Tests
