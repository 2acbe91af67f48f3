#pragma once
// The messages between a client and a race room, decoded: what a client asks (ClientRequest) and
// what the room tells it (ServerMessage). The Colyseus backend turns them into frames and back;
// the Loopback service works on them directly. Field order and meaning follow rooms/PROTOCOL.md.
#include "platform/rooms/RoomInfo.h"
#include "platform/rooms/RoomProtocol.h"
#include "platform/rooms/RoomValue.h"
#include "platform/rooms/RpcCall.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform::rooms {

struct PlayerRecord {
    int actor = 0;
    std::string nickname;
    RoomProperties props;
    bool active = true;
};

struct ObjectRecord {
    int viewId = 0;
    int owner = 0;
    std::string prefab;
    RoomValue data;
};

struct EventRecord {
    int code = 0;
    int sender = 0;
    RoomValue payload;
};

// ---- room to client ----

struct Snapshot {
    std::string roomId;
    int actor = 0;
    bool rejoin = false;
    int master = 0;
    int maxPlayers = 0;
    int playerTtl = 0;
    int emptyRoomTtl = 0;
    bool isOpen = true;
    bool isVisible = true;
    bool autoSyncScene = true;
    bool cleanupCacheOnLeave = true;
    std::vector<std::string> lobbyKeys;
    RoomProperties props;
    std::vector<PlayerRecord> players;  ///< ascending actor, inactive ones included
    std::vector<ObjectRecord> objects;  ///< in creation order
    std::vector<RpcCall> rpcs;          ///< buffered calls in call order
    std::vector<EventRecord> events;    ///< the event cache in raise order
    std::optional<RoomValue> scene;
    uint32_t serverTime = 0;
};
struct PlayerJoined {
    PlayerRecord player;
};
struct PlayerInactive {
    int actor = 0;
};
struct PlayerRejoined {
    int actor = 0;
};
struct PlayerLeft {
    int actor = 0;
};
struct RoomPropsChanged {
    int sender = 0;
    RoomProperties changes;
};
struct PlayerPropsChanged {
    int actor = 0;
    RoomProperties changes;
};
struct NicknameChanged {
    int actor = 0;
    std::string nickname;
};
struct MasterChanged {
    int newMaster = 0;
    int oldMaster = 0;
};
struct EventMessage {
    EventRecord event;
};
struct RpcMessage {
    RpcCall call;
};
struct ObjectInstantiated {
    ObjectRecord object;
};
struct ObjectDestroyed {
    int viewId = 0;
    int by = 0;  ///< the actor, 0 = the room
};
struct ObjectOwnerChanged {
    int viewId = 0;
    int owner = 0;
};
struct SceneLoaded {
    RoomValue scene;
    int sender = 0;
};
/// The backend fills in the two local times: when the request left and the reply arrived.
struct TimeReply {
    uint32_t serverTime = 0;
    double sentMs = 0;      ///< local clock, ms
    double receivedMs = 0;  ///< local clock, ms
};
struct Online {
    int players = 0;
    int rooms = 0;
};
struct RoomError {
    int code = 0;
    int requestType = -1;
    std::string message;
};
struct StateFrame {
    uint32_t viewId = 0;
    std::vector<uint8_t> bytes;  ///< the owner's bytes after the view id
};
struct RoomList {
    std::vector<RoomInfo> entries;
};
struct RoomListUpdate {
    RoomInfo entry;
};
struct RoomListRemove {
    std::string roomId;
};

using ServerMessage =
    std::variant<Snapshot, PlayerJoined, PlayerInactive, PlayerRejoined, PlayerLeft,
                 RoomPropsChanged, PlayerPropsChanged, NicknameChanged, MasterChanged, EventMessage,
                 RpcMessage, ObjectInstantiated, ObjectDestroyed, ObjectOwnerChanged, SceneLoaded,
                 TimeReply, Online, RoomError, StateFrame, RoomList, RoomListUpdate,
                 RoomListRemove>;

// ---- client to room ----

struct SetRoomProps {
    RoomProperties changes;
};
struct SetPlayerProps {
    RoomProperties changes;
};
struct SetNickname {
    std::string nickname;
};
struct SetMaster {
    int actor = 0;
    std::optional<int> expectedMaster;
};
struct RaiseEvent {
    uint8_t code = 0;
    RoomValue payload;
    int receivers = 0;
    int cache = 0;
    std::vector<int> actors;
};
struct RemoveCachedEvents {
    std::optional<int> code;
    std::optional<int> sender;
};
struct RpcRequest {
    int viewId = 0;
    RpcMethod method;
    RoomValue args;
    int target = 0;
    std::optional<int> actor;
    bool buffered = false;
};
struct Instantiate {
    int viewId = 0;
    std::string prefab;
    RoomValue data;
};
struct Destroy {
    int viewId = 0;
};
struct LoadScene {
    RoomValue scene;
};
/// The backend stamps it with the local time when it leaves.
struct TimeRequest {};
struct OnlineRequest {};
struct SendState {
    uint32_t viewId = 0;
    std::vector<uint8_t> bytes;
};

using ClientRequest = std::variant<SetRoomProps, SetPlayerProps, SetNickname, SetMaster, RaiseEvent,
                                   RemoveCachedEvents, RpcRequest, Instantiate, Destroy, LoadScene,
                                   TimeRequest, OnlineRequest, SendState>;

/// The message type a request travels as.
MessageType TypeOf(const ClientRequest& request);

}  // namespace platform::rooms
