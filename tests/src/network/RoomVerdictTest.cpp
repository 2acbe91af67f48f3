// The room's verdict as the clients read it, and the end reason that carries it.
#include "network/RoomVerdict.h"

#include <gtest/gtest.h>

namespace Korvane::Tests {
namespace {

// Puts the value under the verdict key. With nullopt the key is left out altogether, which is a
// different case from a value of the wrong type.
platform::Room RoomWith(std::optional<platform::RoomValue> verdict) {
    platform::Room room;
    if (verdict)
        room.customProperties.emplace(std::string(RoomVerdict::ROOM_VERDICT_PROP_KEY), *verdict);
    return room;
}

// The JSON names differ from the fields: "winner" is read into winnerUserId and "by" into
// decidedBy. The raw text is kept unchanged beside them.
TEST(RoomVerdict, ReadsWhatTheRoomWrote) {
    const std::string text =
        R"({"code":"KRAB12","winner":"1042","by":"left","players":["1042","77"],)"
        R"("left":[{"user":"77","at":1700000000000,"how":"left"}]})";
    const platform::Room room = RoomWith(platform::RoomValue(text));
    const auto verdict = RoomVerdict::Read(&room);
    ASSERT_TRUE(verdict);
    EXPECT_EQ(verdict->code, "KRAB12");
    EXPECT_EQ(verdict->winnerUserId, "1042");
    EXPECT_EQ(verdict->decidedBy, "left");
    EXPECT_EQ(verdict->players, (std::vector<std::string>{"1042", "77"}));
    EXPECT_EQ(verdict->text, text);
    EXPECT_EQ(verdict->Describe(), "room: winner 1042 by left");

    // A null winner is still a decision, so Read returns a verdict and only its description says
    // that nobody won.
    const platform::Room none = RoomWith(platform::RoomValue(
        std::string(R"({"code":"K","winner":null,"by":"none","players":["1","2"],"left":[]})")));
    EXPECT_EQ(RoomVerdict::Read(&none)->Describe(), "room: no winner (none)");
}

// The rooms fail at different stages: no key, a number instead of text, text that is not JSON, and
// JSON holding only a code. Each gives an empty result, as does a null room.
TEST(RoomVerdict, NothingWithoutAReadableVerdict) {
    const platform::Room empty = RoomWith(std::nullopt);
    const platform::Room number = RoomWith(platform::RoomValue(int32_t{3}));
    const platform::Room garbage = RoomWith(platform::RoomValue(std::string("{not json")));
    const platform::Room noDecision = RoomWith(platform::RoomValue(std::string(R"({"code":"K"})")));
    for (const platform::Room* room : {&empty, &number, &garbage, &noDecision})
        EXPECT_FALSE(RoomVerdict::Read(room));
    EXPECT_FALSE(RoomVerdict::Read(nullptr));
}

TEST(RoomVerdict, TheEndReasonCarriesTheRoomsWordWithinTheServersLimit) {
    const platform::Room room = RoomWith(platform::RoomValue(
        std::string(R"({"code":"K","winner":"9","by":"winner","players":["9","8"],"left":[]})")));
    EXPECT_EQ(RoomVerdict::WithRoomVerdict("asha is win the race.", &room),
              "asha is win the race. [room: winner 9 by winner]");
    EXPECT_EQ(RoomVerdict::WithRoomVerdict("asha is win the race.", nullptr),
              "asha is win the race. [room: no verdict]");
    // A long reason of multi-byte characters is cut whole, and the room's words stay.
    std::string longReason;
    // "é" takes two bytes in UTF-8, so the reason is 400 bytes long before the room's words are
    // added.
    for (int i = 0; i < 200; ++i)
        longReason += "é";
    const std::string carried = RoomVerdict::WithRoomVerdict(longReason, &room);
    EXPECT_LE(carried.size(), RoomVerdict::END_REASON_MAX_BYTES);
    EXPECT_TRUE(carried.ends_with(" [room: winner 9 by winner]"));
    // The suffix is 27 bytes long with its leading space. Two-byte characters alone remain in
    // front of it, so an odd length would mean that one was cut in half.
    const std::string kept = carried.substr(0, carried.size() - 27);
    EXPECT_EQ(kept.size() % 2, 0u) << "no half character";
}

}  // namespace
}  // namespace Korvane::Tests
