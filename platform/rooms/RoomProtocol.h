#pragma once
// Numbers of the race room's wire (rooms/PROTOCOL.md, rooms/lib/protocol.mjs): message types,
// error codes, matchmaking codes and limits. Both backends use them, so a Loopback room fails
// the way the service does.
#include <array>
#include <cstdint>
#include <string_view>

namespace platform::rooms {

enum class MessageType : uint8_t {
    SetRoomProps = 1,
    SetPlayerProps = 2,
    SetNickname = 3,
    SetMaster = 4,
    RaiseEvent = 5,
    RemoveCachedEvents = 6,
    Rpc = 7,
    Instantiate = 8,
    Destroy = 9,
    LoadScene = 10,
    TimeRequest = 11,
    OnlineRequest = 12,
    State = 20,
    Snapshot = 40,
    PlayerJoined = 41,
    PlayerInactive = 42,
    PlayerRejoined = 43,
    PlayerLeft = 44,
    RoomPropsChanged = 45,
    PlayerPropsChanged = 46,
    NicknameChanged = 47,
    MasterChanged = 48,
    Event = 49,
    RpcCall = 50,
    ObjectInstantiated = 51,
    ObjectDestroyed = 52,
    ObjectOwnerChanged = 53,
    SceneLoaded = 54,
    TimeReply = 55,
    Online = 56,
    Error = 57,
    RoomList = 60,
    RoomListUpdate = 61,
    RoomListRemove = 62,
};

/// ERROR (57) codes of a room request.
namespace error {
constexpr int UNKNOWN_TYPE = 1;
constexpr int BAD_PAYLOAD = 2;
constexpr int TOO_LARGE = 3;
constexpr int NOT_MASTER = 4;
constexpr int NO_SUCH_ACTOR = 5;
constexpr int NO_SUCH_OBJECT = 6;
constexpr int NOT_OWNER = 7;
constexpr int BAD_VIEW_ID = 8;
constexpr int SCENE_SYNC_OFF = 9;
constexpr int LIMIT = 10;
constexpr int MASTER_MISMATCH = 11;
}  // namespace error

/// Matchmaking codes (HTTP reply, frame 11), also given to the join-failed callbacks.
namespace matchmaking {
constexpr int NO_SUCH_ROOM_TYPE = 4210;
constexpr int NO_MATCH = 4211;
constexpr int ROOM_UNAVAILABLE = 4212;  ///< not found, closed, full or disposed
constexpr int UNHANDLED = 4213;
constexpr int SEAT_EXPIRED = 4214;  ///< seat or reconnection token expired
constexpr int NAME_TAKEN = 4216;
constexpr int INVALID_OPTIONS = 4217;
}  // namespace matchmaking

/// WebSocket close codes.
namespace wsclose {
constexpr int CONSENTED = 4000;
constexpr int JOIN_ERROR = 4002;
constexpr int SERVER_SHUTDOWN = 4201;
constexpr int NORMAL = 1000;
constexpr int ABNORMAL = 1006;
}  // namespace wsclose

namespace limits {
constexpr size_t MAX_MESSAGE_BYTES = 64 * 1024;
constexpr size_t MAX_KEY_BYTES = 255;
constexpr size_t MAX_PROPS = 256;
constexpr size_t MAX_NICKNAME_BYTES = 128;
constexpr size_t MAX_CACHED = 1000;  ///< cached events plus buffered calls per room
constexpr size_t MAX_OBJECTS = 1000;
constexpr int MAX_PLAYERS = 1000;
constexpr int MAX_TTL_MS = 2147483647;
constexpr size_t MAX_LOBBY_KEYS = 32;
constexpr size_t MAX_APP_VERSION_BYTES = 64;
}  // namespace limits

}  // namespace platform::rooms
