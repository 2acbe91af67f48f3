/*
 * Turns room requests into byte frames and incoming frames into typed messages. On the way out,
 * EncodeRequest writes two header bytes, then BodyWriter picks the body layout for the request's
 * variant and appends it through a packer and a ByteSink that share one output vector. On the way
 * in, DecodeRoomData checks the header and ReadMessage passes the body to the reader for its type,
 * which takes the fields in wire order. Join and error frames go through SchemaReader instead.
 * State frames bypass msgpack in both directions and carry a view id followed by raw bytes.
 */
#include "platform/rooms/RoomCodec.h"

#include "platform/rooms/MsgpackReader.h"
#include "platform/rooms/RoomProtocol.h"

#include <fmt/format.h>
#include <msgpack.hpp>

#include <bit>
#include <tuple>
#include <type_traits>

namespace platform::rooms {
namespace {

// Holds a reference, so the packer and PackExactFloat append to the same vector, which must
// outlive both. The packer passes its bytes on without buffering them, which keeps the two kinds
// of write in call order.
struct ByteSink {
    std::vector<uint8_t>& out;
    void write(const char* data, size_t size) { out.insert(out.end(), data, data + size); }
};
using Packer = msgpack::packer<ByteSink>;

void PackString(Packer& pk, std::string_view s) {
    // The header counts bytes, not characters: a UTF-8 "é" goes out as a2 c3 a9.
    pk.pack_str(static_cast<uint32_t>(s.size()));
    pk.pack_str_body(s.data(), static_cast<uint32_t>(s.size()));
}

// msgpack-cxx writes a float with an integral value as an integer; a float must stay a float
// (ca) for its readers, so floats are written here.
template <typename T>
void PackExactFloat(ByteSink& sink, uint8_t marker, T value) {
    using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
    // Working on the bits as an integer makes the shifts below emit the most significant byte
    // first on any host. 1.0f has the bits 0x3f800000 and becomes ca 3f 80 00 00.
    const Bits bits = std::bit_cast<Bits>(value);
    char bytes[1 + sizeof(T)];
    bytes[0] = static_cast<char>(marker);
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[1 + i] = static_cast<char>(bits >> (8 * (sizeof(T) - 1 - i)));
    sink.write(bytes, sizeof bytes);
}

// Calls itself for array items and map values, so nesting in the value becomes nesting in the
// bytes. Each case dereferences only the accessor that matches the type just switched on. A new
// type needs its own case: without one nothing would be written, and an enclosing array or map
// would hold fewer items than its header says.
void PackValue(Packer& pk, ByteSink& sink, const RoomValue& value) {
    using T = RoomValue::Type;
    switch (value.GetType()) {
        case T::Null:
            pk.pack_nil();
            break;
        case T::Bool:
            *value.AsBool() ? pk.pack_true() : pk.pack_false();
            break;
        // The pack_fix calls keep the full width of the type, where pack_int picks the shortest
        // form. Byte 5 becomes cc 05 and Int 5 becomes d2 00 00 00 05, while pack_int(5) would
        // give the single byte 05 for both and lose the difference.
        case T::Byte:
            pk.pack_fix_uint8(*value.AsByte());
            break;
        case T::Int:
            pk.pack_fix_int32(*value.AsInt());
            break;
        case T::Long:
            pk.pack_fix_int64(*value.AsLong());
            break;
        case T::Float:
            PackExactFloat(sink, 0xca, *value.AsFloat());
            break;
        case T::Double:
            PackExactFloat(sink, 0xcb, *value.AsDouble());
            break;
        case T::String:
            PackString(pk, *value.AsString());
            break;
        case T::Array:
            pk.pack_array(static_cast<uint32_t>(value.AsArray()->size()));
            for (const RoomValue& item : *value.AsArray())
                PackValue(pk, sink, item);
            break;
        case T::Map:
            pk.pack_map(static_cast<uint32_t>(value.AsMap()->size()));
            for (const auto& [key, item] : *value.AsMap()) {
                PackString(pk, key);
                PackValue(pk, sink, item);
            }
            break;
    }
}

void PackProperties(Packer& pk, ByteSink& sink, const RoomProperties& properties) {
    pk.pack_map(static_cast<uint32_t>(properties.size()));
    for (const auto& [key, value] : properties) {
        PackString(pk, key);
        PackValue(pk, sink, value);
    }
}

// Nil keeps the place of an absent number so that later fields stay at their index: no code and
// sender 3 in RemoveCachedEvents gives 92 c0 03.
void PackOptionalInt(Packer& pk, const std::optional<int>& v) {
    if (v)
        pk.pack_int(*v);
    else
        pk.pack_nil();
}

// The name or number goes out without a tag, since the msgpack marker already tells the two apart;
// ReadMethod relies on the same thing.
void PackMethod(Packer& pk, const RpcMethod& method) {
    if (const std::string* name = std::get_if<std::string>(&method))
        PackString(pk, *name);
    else
        pk.pack_int(std::get<int32_t>(method));
}

// One writer per request; each body is an array of the fields rooms/PROTOCOL.md lists.
struct BodyWriter {
    // Both must lead to the same vector, because one body mixes packer calls with direct float
    // writes. In each operator the array count has to match the fields written after it.
    Packer& pk;
    ByteSink& sink;
    double stampMs;

    void operator()(const SetRoomProps& r) { Changes(r.changes); }
    void operator()(const SetPlayerProps& r) { Changes(r.changes); }
    void operator()(const SetNickname& r) {
        pk.pack_array(1);
        PackString(pk, r.nickname);
    }
    void operator()(const SetMaster& r) {
        // The expected master is left out when absent rather than sent as nil, so the array length
        // itself shows whether it was given.
        pk.pack_array(r.expectedMaster ? 2 : 1);
        pk.pack_int(r.actor);
        if (r.expectedMaster) pk.pack_int(*r.expectedMaster);
    }
    void operator()(const RaiseEvent& r) {
        // The actor list is a fifth field only when it has entries. The early return below must
        // agree with this count.
        pk.pack_array(r.actors.empty() ? 4 : 5);
        pk.pack_int(r.code);
        PackValue(pk, sink, r.payload);
        pk.pack_int(r.receivers);
        pk.pack_int(r.cache);
        if (r.actors.empty()) return;
        pk.pack_array(static_cast<uint32_t>(r.actors.size()));
        for (int actor : r.actors)
            pk.pack_int(actor);
    }
    void operator()(const RemoveCachedEvents& r) {
        pk.pack_array(2);
        PackOptionalInt(pk, r.code);
        PackOptionalInt(pk, r.sender);
    }
    void operator()(const RpcRequest& r) {
        pk.pack_array(6);
        pk.pack_int(r.viewId);
        PackMethod(pk, r.method);
        PackValue(pk, sink, r.args);
        pk.pack_int(r.target);
        PackOptionalInt(pk, r.actor);
        r.buffered ? pk.pack_true() : pk.pack_false();
    }
    void operator()(const Instantiate& r) {
        pk.pack_array(3);
        pk.pack_int(r.viewId);
        PackString(pk, r.prefab);
        PackValue(pk, sink, r.data);
    }
    void operator()(const Destroy& r) {
        pk.pack_array(1);
        pk.pack_int(r.viewId);
    }
    void operator()(const LoadScene& r) {
        pk.pack_array(1);
        PackValue(pk, sink, r.scene);
    }
    void operator()(const TimeRequest&) {
        pk.pack_array(1);
        // The stamp is written as a full double, so the server can send it back and ReadTimeReply
        // can recover the send time from it.
        PackExactFloat(sink, 0xcb, stampMs);
    }
    void operator()(const OnlineRequest&) { pk.pack_array(0); }
    // std::visit needs an overload for each alternative, so this one has to exist although
    // EncodeRequest returns before visiting.
    void operator()(const SendState&) {}  // raw bytes, written by EncodeRequest

    void Changes(const RoomProperties& changes) {
        pk.pack_array(1);
        PackProperties(pk, sink, changes);
    }
};

// ---- decoding ----

/// Reads the top-level array of a message body; fields past `expected` are skipped.
class Fields {
public:
    // Consumes the array header, so a Fields must be created before the first field is read. Three
    // fields where four are needed throw here, before any value is taken.
    Fields(MsgpackReader& reader, uint32_t minimum) : r(reader), count(reader.ArrayHeader()) {
        if (count < minimum)
            throw MsgpackError(fmt::format("{} fields, at least {} expected", count, minimum));
    }
    bool Has(uint32_t index) const { return index < count; }
    // `read` must equal the number of fields already taken. With a count of 6 and `read` 4, two
    // values are skipped; a wrong number would leave the reader in the middle of an element, and
    // the next item of a list would be misread.
    void SkipRest(uint32_t read) {
        for (uint32_t i = read; i < count; ++i)
            r.Skip();
    }

private:
    MsgpackReader& r;
    uint32_t count;
};

RpcMethod ReadMethod(MsgpackReader& r) {
    const uint8_t b = r.Peek();
    // Markers a0 to bf are short strings, and d9, da and db are strings with a 1, 2 or 4 byte
    // length. Anything else is read as a number.
    if ((b & 0xe0) == 0xa0 || (b >= 0xd9 && b <= 0xdb)) return r.String();
    return static_cast<int32_t>(r.Int());
}

PlayerRecord ReadPlayer(MsgpackReader& r) {
    Fields f(r, 4);
    PlayerRecord p;
    p.actor = r.Int();
    p.nickname = r.String();
    p.props = r.PropertyMap();
    p.active = r.Bool();
    f.SkipRest(4);
    return p;
}

ObjectRecord ReadObject(MsgpackReader& r) {
    Fields f(r, 4);
    ObjectRecord o;
    o.viewId = r.Int();
    o.owner = r.Int();
    o.prefab = r.String();
    o.data = r.Value();
    f.SkipRest(4);
    return o;
}

RpcCall ReadRpc(MsgpackReader& r) {
    Fields f(r, 4);
    RpcCall c;
    c.sender = r.Int();
    c.viewId = r.Int();
    c.method = ReadMethod(r);
    c.args = r.Value();
    f.SkipRest(4);
    return c;
}

EventRecord ReadEvent(MsgpackReader& r) {
    Fields f(r, 3);
    EventRecord e;
    e.code = r.Int();
    e.sender = r.Int();
    e.payload = r.Value();
    f.SkipRest(3);
    return e;
}

template <typename T, typename ReadOne>
std::vector<T> ReadList(MsgpackReader& r, ReadOne readOne) {
    const uint32_t n = r.ArrayHeader();
    std::vector<T> out;
    // The count comes from the wire and may claim billions of items, so only 1024 are reserved up
    // front. Longer lists grow as their items are really read.
    out.reserve(std::min<uint32_t>(n, 1024));
    for (uint32_t i = 0; i < n; ++i)
        out.push_back(readOne(r));
    return out;
}

// Each branch must consume exactly one value, or ReadSnapshot would take the rest of it for the
// next key. Keys that never arrive leave the defaults of Snapshot in place, and unknown keys are
// skipped with their value.
void ReadSnapshotField(MsgpackReader& r, const std::string& key, Snapshot& s) {
    if (key == "roomId")
        s.roomId = r.String();
    else if (key == "actor")
        s.actor = r.Int();
    else if (key == "rejoin")
        s.rejoin = r.Bool();
    else if (key == "master")
        s.master = r.Int();
    else if (key == "maxPlayers")
        s.maxPlayers = r.Int();
    else if (key == "playerTtl")
        s.playerTtl = r.Int();
    else if (key == "emptyRoomTtl")
        s.emptyRoomTtl = r.Int();
    else if (key == "isOpen")
        s.isOpen = r.Bool();
    else if (key == "isVisible")
        s.isVisible = r.Bool();
    else if (key == "autoSyncScene")
        s.autoSyncScene = r.Bool();
    else if (key == "cleanupCacheOnLeave")
        s.cleanupCacheOnLeave = r.Bool();
    else if (key == "lobbyKeys")
        s.lobbyKeys = ReadList<std::string>(r, [](MsgpackReader& x) { return x.String(); });
    else if (key == "props")
        s.props = r.PropertyMap();
    else if (key == "players")
        s.players = ReadList<PlayerRecord>(r, ReadPlayer);
    else if (key == "objects")
        s.objects = ReadList<ObjectRecord>(r, ReadObject);
    else if (key == "rpcs")
        s.rpcs = ReadList<RpcCall>(r, ReadRpc);
    else if (key == "events")
        s.events = ReadList<EventRecord>(r, ReadEvent);
    else if (key == "scene") {
        // Nil is consumed without assigning, so a room with no scene leaves the optional empty
        // instead of holding a Null value.
        if (r.IsNil())
            r.Nil();
        else
            s.scene = r.Value();
    } else if (key == "serverTime")
        s.serverTime = static_cast<uint32_t>(r.Integer());
    else
        r.Skip();
}

Snapshot ReadSnapshot(MsgpackReader& r) {
    Snapshot s;
    const uint32_t n = r.MapHeader();
    for (uint32_t i = 0; i < n; ++i) {
        const std::string key = r.String();
        ReadSnapshotField(r, key, s);
    }
    return s;
}

// Same key and value loop as ReadSnapshot. `isVisible` and `removedFromList` are not read from the
// entry and keep their defaults.
RoomInfo ReadLobbyEntry(MsgpackReader& r) {
    RoomInfo info;
    const uint32_t n = r.MapHeader();
    for (uint32_t i = 0; i < n; ++i) {
        const std::string key = r.String();
        if (key == "roomId")
            info.name = r.String();
        else if (key == "players")
            info.playerCount = r.Int();
        else if (key == "maxPlayers")
            info.maxPlayers = r.Int();
        else if (key == "isOpen")
            info.isOpen = r.Bool();
        else if (key == "appVersion") {
            if (r.IsNil())
                r.Nil();
            else
                info.appVersion = r.String();
        } else if (key == "props")
            info.customProperties = r.PropertyMap();
        else
            r.Skip();
    }
    return info;
}

int ReadActorOnly(MsgpackReader& r) {
    Fields f(r, 1);
    const int actor = r.Int();
    f.SkipRest(1);
    return actor;
}

/// Reads a message body of at least `count` fields with `read`, skipping fields added later.
template <typename F>
auto InFields(MsgpackReader& r, uint32_t count, F read) {
    // The header is taken here, so `read` starts at the first field and must consume exactly
    // `count` of them.
    Fields f(r, count);
    auto out = read();
    f.SkipRest(count);
    return out;
}

// A message of two fields from the pair its reader gives.
template <typename Message, typename A, typename B>
Message FromPair(std::pair<A, B> fields) {
    // Fills the members by position, which ties their declaration order to the wire. The body 92
    // 02 01 read as MasterChanged gives newMaster 2 and oldMaster 1; swapping those members would
    // still compile but exchange their meaning.
    return Message{std::move(fields.first), std::move(fields.second)};
}

std::pair<int, int> ReadTwoInts(MsgpackReader& r) {
    return InFields(r, 2, [&] {
        const int first = r.Int();
        return std::pair{first, r.Int()};
    });
}

std::pair<int, RoomProperties> ReadChanges(MsgpackReader& r) {
    return InFields(r, 2, [&] {
        const int actor = r.Int();
        return std::pair{actor, r.PropertyMap()};
    });
}

NicknameChanged ReadNickname(MsgpackReader& r) {
    return InFields(r, 2, [&] {
        const int actor = r.Int();
        return NicknameChanged{actor, r.String()};
    });
}

SceneLoaded ReadScene(MsgpackReader& r) {
    return InFields(r, 2, [&] {
        RoomValue scene = r.Value();
        return SceneLoaded{std::move(scene), r.Int()};
    });
}

TimeReply ReadTimeReply(MsgpackReader& r, double receivedMs) {
    return InFields(r, 2, [&] {
        // The wire has the stamp first, while TimeReply starts with the server time, so both are
        // read into locals. A stamp that is not a number falls back to the arrival time, which
        // makes the round trip zero.
        const RoomValue stamp = r.Value();
        const auto serverTime = static_cast<uint32_t>(r.Integer());
        return TimeReply{serverTime, stamp.ToNumber().value_or(receivedMs), receivedMs};
    });
}

RoomError ReadError(MsgpackReader& r) {
    return InFields(r, 3, [&] {
        const int code = r.Int();
        const int requestType = r.Int();
        return RoomError{code, requestType, r.String()};
    });
}

std::optional<ServerMessage> ReadMessage(MessageType type, MsgpackReader& r, double receivedMs) {
    using M = MessageType;
    switch (type) {
        case M::Snapshot:
            // The snapshot is a bare map with named keys; the other bodies handled here are arrays
            // read by position.
            return ReadSnapshot(r);
        case M::PlayerJoined:
            return PlayerJoined{ReadPlayer(r)};
        case M::PlayerInactive:
            return PlayerInactive{ReadActorOnly(r)};
        case M::PlayerRejoined:
            return PlayerRejoined{ReadActorOnly(r)};
        case M::PlayerLeft:
            return PlayerLeft{ReadActorOnly(r)};
        case M::RoomPropsChanged:
            return FromPair<RoomPropsChanged>(ReadChanges(r));
        case M::PlayerPropsChanged:
            return FromPair<PlayerPropsChanged>(ReadChanges(r));
        case M::NicknameChanged:
            return ReadNickname(r);
        case M::MasterChanged:
            return FromPair<MasterChanged>(ReadTwoInts(r));
        case M::Event:
            return EventMessage{ReadEvent(r)};
        case M::RpcCall:
            return RpcMessage{ReadRpc(r)};
        case M::ObjectInstantiated:
            return ObjectInstantiated{ReadObject(r)};
        case M::ObjectDestroyed:
            return FromPair<ObjectDestroyed>(ReadTwoInts(r));
        case M::ObjectOwnerChanged:
            return FromPair<ObjectOwnerChanged>(ReadTwoInts(r));
        case M::SceneLoaded:
            return ReadScene(r);
        case M::TimeReply:
            return ReadTimeReply(r, receivedMs);
        case M::Online:
            return FromPair<Online>(ReadTwoInts(r));
        case M::Error:
            return ReadError(r);
        case M::RoomList:
            return InFields(r, 1, [&] { return RoomList{ReadList<RoomInfo>(r, ReadLobbyEntry)}; });
        case M::RoomListUpdate:
            return InFields(r, 1, [&] { return RoomListUpdate{ReadLobbyEntry(r)}; });
        case M::RoomListRemove:
            return InFields(r, 1, [&] { return RoomListRemove{r.String()}; });
        // A type without a case ends here and is dropped without an error, so a new server message
        // needs a case as well as a struct.
        default:
            return std::nullopt;
    }
}

// The schema encoding of frame 11: msgpack-like, multi-byte numbers little-endian.
class SchemaReader {
public:
    explicit SchemaReader(std::span<const uint8_t> bytes) : data(bytes) {}
    // Bytes below 0x80 are the number itself and those from 0xe0 up are small negatives, ff being
    // -1. Otherwise the marker gives width and sign: cd 10 27 is 0x2710, or 10000.
    int64_t Number() {
        const uint8_t b = Byte();
        if (b < 0x80) return b;
        if (b >= 0xe0) return static_cast<int8_t>(b);
        switch (b) {
            case 0xcc:
                return LittleEndian(1);
            case 0xcd:
                return LittleEndian(2);
            case 0xce:
                return LittleEndian(4);
            case 0xd0:
                // LittleEndian fills the upper bits with zeros, so the signed forms are narrowed
                // first to bring the sign back: d0 fe is read as 254 and becomes -2.
                return static_cast<int8_t>(LittleEndian(1));
            case 0xd1:
                return static_cast<int16_t>(LittleEndian(2));
            case 0xd2:
                return static_cast<int32_t>(LittleEndian(4));
            default:
                throw MsgpackError(fmt::format("schema number expected, found 0x{:02x}", b));
        }
    }
    std::string String() {
        const uint8_t b = Byte();
        size_t length = 0;
        if ((b & 0xe0) == 0xa0)
            length = b & 0x1f;
        else if (b == 0xd9)
            length = static_cast<size_t>(LittleEndian(1));
        else if (b == 0xda)
            length = static_cast<size_t>(LittleEndian(2));
        else if (b == 0xdb)
            length = static_cast<size_t>(LittleEndian(4));
        else
            throw MsgpackError(fmt::format("schema string expected, found 0x{:02x}", b));
        // `position` never passes the end, so the subtraction cannot wrap. Comparing against what
        // remains also avoids adding a length taken from the wire.
        if (length > data.size() - position) throw MsgpackError("truncated schema string");
        std::string s(reinterpret_cast<const char*>(data.data() + position), length);
        position += length;
        return s;
    }
    uint8_t Byte() {
        if (position >= data.size()) throw MsgpackError("truncated frame");
        return data[position++];
    }

private:
    int64_t LittleEndian(size_t count) {
        if (count > data.size() - position) throw MsgpackError("truncated schema number");
        uint64_t v = 0;
        for (size_t i = 0; i < count; ++i)
            v |= static_cast<uint64_t>(data[position + i]) << (8 * i);
        position += count;
        return static_cast<int64_t>(v);
    }

    std::span<const uint8_t> data;
    size_t position = 0;
};

}  // namespace

std::vector<uint8_t> EncodeRequest(const ClientRequest& request, double stampMs) {
    std::vector<uint8_t> out;
    out.reserve(64);
    out.push_back(frame::ROOM_DATA_BYTES);
    out.push_back(static_cast<uint8_t>(TypeOf(request)));
    if (const SendState* state = std::get_if<SendState>(&request)) {
        // The view id goes out as four plain bytes, highest first, with no msgpack marker: 258
        // becomes 00 00 01 02. DecodeRoomData reads it back the same way.
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<uint8_t>(state->viewId >> shift));
        out.insert(out.end(), state->bytes.begin(), state->bytes.end());
        return out;
    }
    ByteSink sink{out};
    Packer pk(sink);
    std::visit(BodyWriter{pk, sink, stampMs}, request);
    return out;
}

// Writes the map alone, without frame or type byte; no properties give the single byte 80.
std::vector<uint8_t> EncodePropertyMap(const RoomProperties& properties) {
    std::vector<uint8_t> out;
    ByteSink sink{out};
    Packer pk(sink);
    PackProperties(pk, sink, properties);
    return out;
}

std::vector<uint8_t> EncodeValue(const RoomValue& value) {
    std::vector<uint8_t> out;
    ByteSink sink{out};
    Packer pk(sink);
    PackValue(pk, sink, value);
    return out;
}

JoinRoomFrame DecodeJoinRoom(std::span<const uint8_t> bytes) {
    SchemaReader r(bytes);
    if (r.Byte() != frame::JOIN_ROOM) throw MsgpackError("not a JOIN_ROOM frame");
    // These strings have one plain length byte instead of the markers String expects, so they hold
    // at most 255 bytes. 0a 02 61 62 00 gives the token "ab" and an empty serializer.
    auto raw = [&]() {
        const uint8_t length = r.Byte();
        std::string s;
        for (uint8_t i = 0; i < length; ++i)
            s.push_back(static_cast<char>(r.Byte()));
        return s;
    };
    JoinRoomFrame out;
    out.reconnectionToken = raw();
    out.serializer = raw();
    return out;
}

// The code comes before the message: 0b cd 68 10 a2 6e 6f gives code 4200 and the message "no".
ErrorFrame DecodeErrorFrame(std::span<const uint8_t> bytes) {
    SchemaReader r(bytes);
    if (r.Byte() != frame::ERROR) throw MsgpackError("not an ERROR frame");
    ErrorFrame out;
    out.code = static_cast<int>(r.Number());
    out.message = r.String();
    return out;
}

std::optional<ServerMessage> DecodeRoomData(std::span<const uint8_t> bytes, double receivedMs) {
    // The size test comes first because both header bytes are read after it.
    if (bytes.size() < 2 || (bytes[0] != frame::ROOM_DATA_BYTES && bytes[0] != frame::ROOM_DATA))
        throw MsgpackError("not a room data frame");
    if (bytes[1] >= 0x80) return std::nullopt;  // only numeric types below 128 are ours
    const auto type = static_cast<MessageType>(bytes[1]);
    const auto body = bytes.subspan(2);
    if (type == MessageType::State) {
        // Exactly four bytes are enough and give a state with no content.
        if (body.size() < 4) throw MsgpackError("state frame without a view id");
        StateFrame s;
        // Each byte is widened before its shift; a plain uint8_t would become a signed int, and a
        // high first byte would run into its sign bit.
        s.viewId = (uint32_t{body[0]} << 24) | (uint32_t{body[1]} << 16) |
                   (uint32_t{body[2]} << 8) | body[3];
        s.bytes.assign(body.begin() + 4, body.end());
        return s;
    }
    MsgpackReader r(body);
    return ReadMessage(type, r, receivedMs);
}

}  // namespace platform::rooms
