// The frames of the room service's wire, byte for byte as rooms/PROTOCOL.md gives them.
#include "platform/rooms/MsgpackReader.h"
#include "platform/rooms/RoomCodec.h"

#include <gtest/gtest.h>

#include <sstream>

#include "RoomWatch.h"

namespace platform::rooms {
namespace {

// Turns text such as "cc 01" into the bytes 0xcc and 0x01, splitting at white space. Frames
// written as several joined literals therefore need a space at each seam: "01" and "a5" run
// together would be read as one number and lose a byte.
std::vector<uint8_t> Hex(std::string_view text) {
    std::vector<uint8_t> out;
    std::istringstream in{std::string(text)};
    std::string byte;
    while (in >> byte)
        out.push_back(static_cast<uint8_t>(std::stoi(byte, nullptr, 16)));
    return out;
}

template <typename T>
T Decoded(std::string_view hex) {
    const auto bytes = Hex(hex);
    auto message = DecodeRoomData(bytes, 0);
    EXPECT_TRUE(message);
    EXPECT_TRUE(message && std::holds_alternative<T>(*message));
    // With a missing or different message the checks above have already failed the test, and an
    // empty T lets the caller go on instead of throwing from std::get.
    return message && std::holds_alternative<T>(*message) ? std::get<T>(*message) : T{};
}

TEST(RoomCodec, RequestsAreTheDocumentedFrames) {
    // A frame is 11, a type byte and then an array of fields, so SetMaster{3, 1} gives 04, 92 for
    // two fields, 03 and 01. SendState has no array: the view id 1001 follows as four big-endian
    // bytes, 00 00 03 e9, and then the raw state. Raising an event without targets writes four
    // fields, and with targets a fifth.
    const std::pair<ClientRequest, const char*> cases[] = {
        {SetRoomProps{{{"rm", uint8_t{1}}}}, "11 01 91 81 a2 72 6d cc 01"},
        {SetRoomProps{{{"parn", nullptr}}}, "11 01 91 81 a4 70 61 72 6e c0"},
        {RaiseEvent{121, RoomValue::Array{uint8_t{2}}, 1, 1, {}}, "11 05 94 79 91 cc 02 01 01"},
        {SendState{1001, {0xaa, 0xbb, 0xcc}}, "11 14 00 00 03 e9 aa bb cc"},
        {SetMaster{3, 1}, "11 04 92 03 01"},
        {RaiseEvent{7, nullptr, 3, 0, {3}}, "11 05 95 07 c0 03 00 91 03"},
        {RpcRequest{1001, std::string("Rpc"), RoomValue::Array{}, 3, 2, false},
         "11 07 96 cd 03 e9 a3 52 70 63 90 03 02 c2"},
        {RemoveCachedEvents{99, std::nullopt}, "11 06 92 63 c0"},
        {OnlineRequest{}, "11 0c 90"},
    };
    for (const auto& [request, hex] : cases)
        EXPECT_EQ(EncodeRequest(request), Hex(hex)) << hex;
}

TEST(RoomCodec, ValuesAreWrittenInTheirExactFormats) {
    // The format carries the type, so the shortest form is not used: a byte 5 is cc 05 and not 05,
    // and an int32_t 417 takes all four bytes, 00 00 01 a1. Otherwise the reader could not give
    // back the type that was written.
    const std::pair<RoomValue, const char*> cases[] = {
        {uint8_t{5}, "cc 05"},
        {int32_t{417}, "d2 00 00 01 a1"},
        {int32_t{-1}, "d2 ff ff ff ff"},
        {100.0f, "ca 42 c8 00 00"},  // an integral float stays a float
        {1.0, "cb 3f f0 00 00 00 00 00 00"},
        {true, "c3"},
        {"LIVE", "a4 4c 49 56 45"},
        {nullptr, "c0"},
        {RoomValue::Array{uint8_t{1}, 1.0f}, "92 cc 01 ca 3f 80 00 00"},
    };
    for (const auto& [value, hex] : cases) {
        EXPECT_EQ(EncodeValue(value), Hex(hex)) << hex;
        const auto bytes = Hex(hex);
        MsgpackReader reader(bytes);
        EXPECT_EQ(reader.Value(), value) << hex;
        EXPECT_TRUE(reader.AtEnd());
    }
}

TEST(RoomCodec, IntegersOfAnyWidthDecodeWithoutLoss) {
    // Other writers may choose other widths. 4294967295 does not fit an int32_t and becomes an
    // int64_t, while a value sent in eight bytes stays an int64_t even when it is as small as -2.
    const std::pair<const char*, RoomValue> cases[] = {
        {"05", int32_t{5}},
        {"ff", int32_t{-1}},
        {"cd 01 00", int32_t{256}},
        {"ce ff ff ff ff", int64_t{4294967295}},
        {"d0 80", int32_t{-128}},
        {"d3 ff ff ff ff ff ff ff fe", int64_t{-2}},
        {"cf 00 00 01 00 00 00 00 00", int64_t{1} << 40},
    };
    for (const auto& [hex, value] : cases) {
        const auto bytes = Hex(hex);
        MsgpackReader reader(bytes);
        EXPECT_EQ(reader.Value(), value) << hex;
    }
}

TEST(RoomCodec, RoomMessagesDecode) {
    const auto changed = Decoded<RoomPropsChanged>("11 2d 92 02 81 a2 72 6d cc 01");
    EXPECT_EQ(changed.sender, 2);
    EXPECT_EQ(changed.changes, (RoomProperties{{"rm", uint8_t{1}}}));

    // An incoming event has the sender between code and payload: 79 is code 121, 02 the sender and
    // the array the payload.
    const auto event = Decoded<EventMessage>("11 31 93 79 02 91 cc 02");
    EXPECT_EQ(event.event.code, 121);
    EXPECT_EQ(event.event.sender, 2);
    EXPECT_EQ(event.event.payload, RoomValue(RoomValue::Array{uint8_t{2}}));

    const auto state = Decoded<StateFrame>("11 14 00 00 03 e9 aa bb cc");
    EXPECT_EQ(state.viewId, 1001u);
    EXPECT_EQ(state.bytes, Hex("aa bb cc"));

    // A stamp of 5.5 ms, a server time of 0xfffffff0 (about to wrap).
    auto reply = DecodeRoomData(Hex("11 37 92 cb 40 16 00 00 00 00 00 00 ce ff ff ff f0"), 9.5);
    ASSERT_TRUE(reply && std::holds_alternative<TimeReply>(*reply));
    EXPECT_EQ(std::get<TimeReply>(*reply).serverTime, 0xfffffff0u);
    // The sending stamp comes back inside the reply, while the receiving time is the one passed to
    // DecodeRoomData. Their difference here is 4 ms.
    EXPECT_DOUBLE_EQ(std::get<TimeReply>(*reply).sentMs, 5.5);
    EXPECT_DOUBLE_EQ(std::get<TimeReply>(*reply).receivedMs, 9.5);

    // Fields a later service adds are skipped.
    EXPECT_EQ(Decoded<MasterChanged>("11 30 93 02 01 a1 78").newMaster, 2);
    // An unknown type gives an empty result and no exception, unlike the malformed frames tested
    // below.
    EXPECT_FALSE(DecodeRoomData(Hex("11 63 90"), 0)) << "a type this client does not know";
}

TEST(RoomCodec, TheSnapshotDecodes) {
    // {roomId: "r1", actor: 2, master: 1, props: {ra: 100f}, players: [[1, "Ann", {}, true],
    //  [2, "", {}, false]], events: [[121, 1, [2b]]], scene: "CarMultiplayer", serverTime: 7}
    const auto s = Decoded<Snapshot>(
        "11 28 88 a6 72 6f 6f 6d 49 64 a2 72 31 a5 61 63 74 6f 72 02 a6 6d 61 73 74 65 72 01"
        " a5 70 72 6f 70 73 81 a2 72 61 ca 42 c8 00 00"
        " a7 70 6c 61 79 65 72 73 92 94 01 a3 41 6e 6e 80 c3 94 02 a0 80 c2"
        " a6 65 76 65 6e 74 73 91 93 79 01 91 cc 02"
        " a5 73 63 65 6e 65 ae 43 61 72 4d 75 6c 74 69 70 6c 61 79 65 72"
        " aa 73 65 72 76 65 72 54 69 6d 65 ce 00 00 00 07");
    EXPECT_EQ(s.roomId, "r1");
    EXPECT_EQ(s.actor, 2);
    EXPECT_EQ(s.master, 1);
    EXPECT_EQ(s.props, (RoomProperties{{"ra", 100.0f}}));
    ASSERT_EQ(s.players.size(), 2u);
    EXPECT_EQ(s.players[0].nickname, "Ann");
    EXPECT_FALSE(s.players[1].active);
    ASSERT_EQ(s.events.size(), 1u);
    EXPECT_EQ(s.events[0].payload, RoomValue(RoomValue::Array{uint8_t{2}}));
    EXPECT_EQ(s.scene, RoomValue("CarMultiplayer"));
    EXPECT_EQ(s.serverTime, 7u);
}

TEST(RoomCodec, JoinAndErrorFramesUseTheSchemaEncoding) {
    // Strings here have a plain length byte in front: 03 and "abc", then 04 and "none".
    const auto join = DecodeJoinRoom(Hex("0a 03 61 62 63 04 6e 6f 6e 65"));
    EXPECT_EQ(join.reconnectionToken, "abc");
    EXPECT_EQ(join.serializer, "none");
    // 4214 little-endian, then "expired".
    const auto error = DecodeErrorFrame(Hex("0b cd 76 10 a7 65 78 70 69 72 65 64"));
    // The bytes 76 10 are read with the low one first, 0x1076 = 4214. MessagePack's usual order
    // would make them 30224.
    EXPECT_EQ(error.code, 4214);
    EXPECT_EQ(error.message, "expired");
}

TEST(RoomCodec, MalformedFramesAreRefused) {
    const char* cases[] = {
        "11 2d 92 02",           // truncated
        "11 2d 91 02",           // too few fields
        "11 2d 92 02 81 a2 72",  // truncated key
        "11 31 93 79 02 c1",     // reserved byte
        "11 14 00 00",           // state without a whole view id
        "11 2d 92 02 81 01 02",  // a property key that is not a string
    };
    // Each case has a known type, so it must throw rather than be passed over as unknown.
    for (const char* hex : cases)
        EXPECT_THROW(DecodeRoomData(Hex(hex), 0), MsgpackError) << hex;
    EXPECT_THROW(DecodeErrorFrame(Hex("0b cd 76")), MsgpackError);
    // The length byte promises five characters but only one follows, so the reader must stop at
    // the end of the frame.
    EXPECT_THROW(DecodeJoinRoom(Hex("0a 05 61")), MsgpackError);
}

TEST(RoomCodec, DeepNestingIsRefused) {
    // 0x91 opens an array of one element, so this is a hundred arrays inside each other around a
    // single null. The bytes are complete and valid, which leaves the depth as the only reason to
    // refuse them.
    std::vector<uint8_t> deep(100, 0x91);
    deep.push_back(0xc0);
    MsgpackReader reader(deep);
    EXPECT_THROW(reader.Value(), MsgpackError);
}

}  // namespace
}  // namespace platform::rooms
