// A colyseus.js client and the C++ client in one room of the real service: each sees the other's
// properties and events, with their exact types.
#include "platform/engine/Engine.h"
#include "platform/rooms/ColyseusBackend.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomCodec.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "ChildProcess.h"
#include "ColyseusWorld.h"
#include "RoomServiceProcess.h"
#include "RoomWatch.h"

namespace platform::test {
namespace {

// Writes two lower-case digits per byte with one space between bytes, so {0x92, 0x02} becomes "92
// 02" and an empty vector an empty string. The results are compared with text the peer prints, so
// a change to this format breaks the comparisons unless the peer changes too.
std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string out;
    for (uint8_t b : bytes)
        out += fmt::format("{}{:02x}", out.empty() ? "" : " ", b);
    return out;
}

// The head is taken by value and extended, so callers can pass a short braced list of leading
// bytes and the tail stays untouched.
std::vector<uint8_t> Concat(std::vector<uint8_t> head, const std::vector<uint8_t>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST(RoomsMixedIntegration, AColyseusJsClientAndTheCppClientSeeEachOthersPropertiesAndEvents) {
    // A null service covers missing node, missing packages and a start that took too long, so the
    // test is skipped rather than failed.
    auto service = RoomServiceProcess::Start();
    if (!service)
        GTEST_SKIP() << "the room service did not start (it needs node and npm ci in rooms/)";
    const std::string version = "mixed-" + std::to_string(::getpid());
    const auto script =
        std::filesystem::path(KORVANE_SOURCE_TREE) / "tests/platform/rooms/js-peer.mjs";
    // The peer receives the same version string that the C++ client sets below, but a ticket of
    // its own, so the two join as different players.
    auto peer = ChildProcess::Spawn({"node", script.string(), std::to_string(service->Port()),
                                     version, RoomServiceProcess::Ticket()});
    ASSERT_TRUE(peer);
    auto joined = peer->ReadLine(std::chrono::seconds(15));
    ASSERT_TRUE(joined && joined->starts_with("joined ")) << joined.value_or("no line");
    // "joined " is 7 characters long, so the rest of the line is the room name; the prefix was
    // checked just above. The C++ client joins by this name once the peer is inside, which makes
    // the peer player 1.
    const std::string roomName = joined->substr(7);

    Engine engine;
    ColyseusBackend::Settings settings;
    settings.port = service->Port();
    RoomClient client(engine, std::make_unique<ColyseusBackend>(settings));
    // Attached before connecting, so that an event the peer raises soon after the join is still
    // recorded.
    RoomWatch watch(client);
    client.appVersion = version;
    client.joinTicket = RoomServiceProcess::Ticket();
    client.SetNickname("cpp");
    ASSERT_TRUE(client.Connect());
    ASSERT_TRUE(PumpRealtime(
        engine, [&] { return client.IsConnectedAndReady(); }, 5));
    ASSERT_TRUE(client.JoinRoom(roomName));
    ASSERT_TRUE(PumpRealtime(
        engine, [&] { return client.InRoom(); }, 5));
    const Room& room = *client.CurrentRoom();
    EXPECT_EQ(*room.Property("ra"), RoomValue(100.0f)) << "written by colyseus.js as a float";
    EXPECT_EQ(room.Player(1)->nickname, "js");
    // Its later writes may already have arrived in the same frame: look at the joined-with one.
    EXPECT_EQ(room.Player(1)->customProperties.at("ct"), RoomValue(uint8_t{2}));

    // The property, the player property and the event may arrive in different frames, so the wait
    // needs all three. It also guards the reads below: at("an") throws if the key is absent, and
    // events[0] needs an entry.
    ASSERT_TRUE(PumpRealtime(
        engine,
        [&] {
            const RoomPlayer* js = client.CurrentRoom()->Player(1);
            return client.CurrentRoom()->Property("rs") && js->customProperties.count("an") &&
                   !watch.events.empty();
        },
        5));
    EXPECT_EQ(*client.CurrentRoom()->Property("rs"), RoomValue(int32_t{417}));
    EXPECT_EQ(client.CurrentRoom()->Player(1)->customProperties.at("an"), RoomValue(int32_t{5}));
    EXPECT_EQ(watch.events[0].code, 121);
    EXPECT_EQ(watch.events[0].sender, 1);
    EXPECT_EQ(watch.events[0].payload, RoomValue(RoomValue::Array{uint8_t{3}}));

    // The same two maps are sent and later encoded for the expected bytes, so the two sides of the
    // comparison can't drift apart.
    const RoomProperties roomChange{{"urcod", "R-9"}};
    const RoomProperties playerChange{{"vt", uint8_t{1}}};
    ASSERT_TRUE(client.SetRoomProperties(roomChange));
    ASSERT_TRUE(client.SetPlayerProperties(playerChange));
    ASSERT_TRUE(client.RaiseEvent(114, int32_t{77}));
    std::map<std::string, std::string> seen;
    // Each peer line is split at its first space into a key and the rest: "event 93 72" is stored
    // as "93 72" under "event", and a bare "done" gets an empty string. Either "done" or "timeout"
    // ends the wait. After a timeout, a key that never came reads as an empty string and fails its
    // comparison below.
    ASSERT_TRUE(PumpRealtime(
        engine,
        [&] {
            for (const std::string& line : peer->TakeLines()) {
                const size_t space = line.find(' ');
                seen[line.substr(0, space)] =
                    space == std::string::npos ? "" : line.substr(space + 1);
            }
            return seen.count("done") || seen.count("timeout");
        },
        10));
    EXPECT_EQ(seen["room-props"], Hex(Concat({0x92, 0x02}, rooms::EncodePropertyMap(roomChange))));
    EXPECT_EQ(seen["player-props"],
              Hex(Concat({0x92, 0x02}, rooms::EncodePropertyMap(playerChange))));
    // The event code passed to RaiseEvent is the second byte: 114 is 0x72, so the expected text
    // starts with "93 72 02", followed by the encoded payload.
    EXPECT_EQ(seen["event"], Hex(Concat({0x93, 114, 0x02}, rooms::EncodeValue(int32_t{77}))));
    ASSERT_TRUE(PumpRealtime(
        engine, [&] { return peer->Exited().has_value(); }, 5));
    EXPECT_EQ(peer->Exited(), 0);
    // The peer's exit and the news of its leaving reach this process separately, so the master
    // check has to wait until the leave is recorded.
    ASSERT_TRUE(PumpRealtime(
        engine, [&] { return watch.left.size() == 1; }, 5))
        << "the JS client left";
    EXPECT_TRUE(client.IsMasterClient());
}

}  // namespace
}  // namespace platform::test
