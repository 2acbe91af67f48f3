#pragma once
// The one room-service API the game uses: connect, the lobby and its room list, matchmaking
// (random join by expected properties, create with options, join by name, rejoin), room and
// player custom properties, the nickname, actor numbers, the master client, events, remote calls,
// networked objects with their state stream, synchronised scene loads, the server clock and the
// players online. Operations return at once (false when they cannot be sent); what follows
// arrives through the events below, raised on the main thread at the start of a frame (the
// engine's input phase; serializationTick at the frame's end). The transport is a RoomBackend:
// Loopback in process, Colyseus over the network. Destroying the client drops its connections as
// Disconnect() does: leave the room first to leave it for good.
#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/Future.h"
#include "platform/rooms/ClientState.h"
#include "platform/rooms/RaiseEventOptions.h"
#include "platform/rooms/Room.h"
#include "platform/rooms/RoomBackend.h"
#include "platform/rooms/RoomInfo.h"
#include "platform/rooms/RoomOptions.h"
#include "platform/rooms/RpcCall.h"
#include "platform/rooms/ServerClock.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

class RoomClient {
public:
    /// How a join ended, for tasks that await it.
    struct JoinResult {
        bool joined = false;
        int code = 0;  ///< the service's code when refused; 0 when the service was unreachable
        std::string message;
    };

    RoomClient(Engine& engine, std::unique_ptr<rooms::RoomBackend> backend);
    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    /// The program's client, which the game's long-lived services use; nullptr until one is
    /// installed. A client that is destroyed while installed uninstalls itself. Main thread.
    static RoomClient* Current();
    static void SetCurrent(RoomClient* client);

    /// The engine whose frames drive this client.
    Engine& ClientEngine() const { return engine; }

    // ---- settings ----
    std::string appVersion = "1.0";         ///< clients of different versions never meet
    bool automaticallySyncScene = false;    ///< load the scene the room's master loads
    int serializationRate = 10;             ///< serializationTick raises per second in a room
    double timeSyncInterval = 10;           ///< seconds between re-estimates of the server clock
    double onlineRefreshInterval = 5;       ///< seconds between players-online queries
    static constexpr int TIME_SAMPLES = 8;  ///< request/reply pairs per clock estimate
    /// An opaque credential the service may demand of every room create, join and rejoin (not
    /// of the lobby); sent as the option "ticket" when not empty. Never logged.
    std::string joinTicket;

    // ---- connection ----
    ClientState State() const { return state; }
    /// The service answers (master, lobby or room).
    bool IsConnected() const;
    /// Ready for an operation: connected, and no join or leave in flight.
    bool IsConnectedAndReady() const;
    bool InLobby() const { return state == ClientState::JoinedLobby; }
    bool InRoom() const { return room.has_value() && state == ClientState::Joined; }
    DisconnectCause LastDisconnectCause() const { return lastCause; }
    /// Attempts in a row (connects, rejoins from the disconnected state) that found the service
    /// unreachable; 0 once it answers. Only the first of a series is logged.
    int UnreachableAttempts() const { return unreachableAttempts; }

    bool Connect();
    /// Connects again after a disconnection.
    bool Reconnect();
    /// Leaves the lobby and drops the room connection (the player becomes inactive in a room
    /// with a player time-to-live); `disconnected` follows on the next frame.
    void Disconnect();
    /// Cuts every connection without a close handshake, as a lost network would (tests, drills).
    void SimulateConnectionLoss();

    bool JoinLobby();
    bool LeaveLobby();
    /// The lobby's rooms of this application version, by name.
    const std::map<std::string, RoomInfo>& RoomList() const { return lobbyRooms; }

    // ---- matchmaking ----
    /// Joins the oldest open public room that lists, among its lobby keys, every key of
    /// `expected` with an equal value and, when given, whose player limit is
    /// `expectedMaxPlayers`. Refused with 4211 when none matches.
    bool JoinRandomRoom(const RoomProperties& expected, std::optional<int> expectedMaxPlayers = {});
    /// The search for a room like the one `options` describe (its lobby keys with the values of
    /// its custom properties, its player limit); when nothing matches that room is created
    /// (named `roomName` when given), atomically with the search: equal searches at the same
    /// moment end in one room. Every lobby key needs a value.
    bool JoinRandomOrCreateRoom(const RoomOptions& options,
                                const std::optional<std::string>& roomName = std::nullopt);
    /// The values of the lobby keys in the room's properties; nothing when one has none.
    static std::optional<RoomProperties> LobbyValues(const RoomOptions& options);
    /// A new room; without a name the service chooses one. 4216 when the name is taken.
    bool CreateRoom(const std::optional<std::string>& roomName, const RoomOptions& options);
    /// Joins by name (private rooms too). 4212 when unknown, closed or full.
    bool JoinRoom(const std::string& roomName);
    /// Takes the seat this client held in the room back (it must be inactive there).
    bool RejoinRoom(const std::string& roomName);
    /// This client holds a seat in `roomName` that RejoinRoom can ask for.
    bool HoldsSeatIn(const std::string& roomName) const {
        return !seatToken.empty() && roomName == seatRoomId;
    }
    /// After a disconnection: back into the last room with the same actor number. The service
    /// may not have seen the drop yet and refuses the seat (4214) until it does: within the
    /// seat's time-to-live (at most REJOIN_RETRY_WINDOW s after the drop) such a refusal is
    /// asked again every REJOIN_RETRY_INTERVAL s; the last refusal is reported.
    bool ReconnectAndRejoin();
    static constexpr double REJOIN_RETRY_WINDOW = 15;
    static constexpr double REJOIN_RETRY_INTERVAL = 0.5;
    /// Leaves for good, or keeps the seat as an inactive player for the room's player TTL.
    bool LeaveRoom(bool becomeInactive = false);

    /// Completes with the outcome of the join in flight (or at once when none is).
    Future<JoinResult> WhenJoined();
    /// Completes with true when connected to the master, false on disconnection.
    Future<bool> WhenConnected();

    // ---- the room ----
    /// The room this client is in; during `disconnected` listeners still the room just lost.
    const Room* CurrentRoom() const { return room ? &*room : nullptr; }
    /// The last room this client was in, kept after leaving or losing it.
    const Room* LastRoom() const { return room ? &*room : lastRoom ? &*lastRoom : nullptr; }
    int LocalActorNumber() const { return localActor; }
    const RoomPlayer* LocalPlayer() const;
    bool IsMasterClient() const;
    int MasterClientId() const { return room ? room->masterClientId : 0; }
    /// Hands the role over; fails in the room when the master changed meanwhile.
    bool SetMasterClient(int actorNumber);

    const std::string& Nickname() const { return nickname; }
    void SetNickname(std::string name);
    /// The local player's properties as they are sent with the next join.
    const RoomProperties& LocalPlayerProperties() const { return localProperties; }
    /// The local player's properties: sent at once in a room, otherwise with the next join.
    bool SetPlayerProperties(const RoomProperties& changes);
    bool SetRoomProperties(const RoomProperties& changes);

    bool RaiseEvent(uint8_t code, RoomValue payload, const RaiseEventOptions& options = {});
    /// Removes cached events matching both filters (empty: any).
    bool RemoveCachedEvents(std::optional<uint8_t> code, std::optional<int> sender);
    bool Rpc(int viewId, RpcMethod method, RoomValue args, RpcTarget target, int targetActor = 0,
             bool buffered = false);
    /// A networked object owned by the local player; its view id, or empty when not in a room.
    std::optional<int> Instantiate(std::string prefab, RoomValue data);
    /// A room object (view id 1 to 999), master only.
    bool InstantiateRoomObject(int viewId, std::string prefab, RoomValue data);
    bool Destroy(int viewId);
    /// One frame of the view's state stream, to every other player, in order.
    bool SendState(int viewId, std::span<const uint8_t> bytes);
    /// The master loads a scene for everyone in the room (with the room's automatic scene sync);
    /// false for a name that is neither registered nor in the build order.
    bool LoadScene(std::string_view sceneName);
    /// Everything is written out when it is sent; kept for callers that flush before a pause.
    void SendOutgoingCommands() {}

    // ---- time and counts ----
    /// The service's clock in ms (32-bit, wrapping); 0 until estimated.
    uint32_t ServerTimestamp() const;
    bool HasServerTime() const { return clock.HasEstimate(); }
    /// Round trip of the clock sample in use, ms.
    double ServerTimeRoundTrip() const { return clock.RoundTrip(); }
    int PlayersOnline() const { return playersOnline; }
    int RoomsOnline() const { return roomsOnline; }

    // ---- events (main thread) ----
    Event<ClientState, ClientState> stateChanged;  ///< from, to
    Event<> connectedToMaster;
    Event<> joinedLobby;
    Event<> leftLobby;
    Event<const std::vector<RoomInfo>&> roomListUpdated;  ///< the entries that changed
    Event<> joinedRoom;
    Event<int, const std::string&> joinRandomFailed;  ///< code, message
    Event<int, const std::string&> createRoomFailed;
    Event<int, const std::string&> joinRoomFailed;  ///< by name, and rejoins
    Event<> leftRoom;
    Event<const RoomPlayer&> playerEntered;
    Event<const RoomPlayer&> playerLeft;  ///< gone for good; no longer in the room
    Event<const RoomPlayer&> playerInactive;
    Event<const RoomPlayer&> playerRejoined;
    Event<const RoomProperties&> roomPropertiesChanged;  ///< the changes, nulls for removals
    Event<const RoomPlayer&, const RoomProperties&> playerPropertiesChanged;
    Event<const RoomPlayer&> nicknameChanged;
    Event<int, int> masterClientSwitched;                 ///< new master, old master
    Event<uint8_t, const RoomValue&, int> eventReceived;  ///< code, payload, sender
    Event<const RpcCall&> rpcReceived;
    /// Another player's object, or one found in the room on joining.
    Event<const NetworkObject&> objectInstantiated;
    Event<int, int> objectDestroyed;                     ///< view id, by actor (0: the room)
    Event<int, int> objectOwnerChanged;                  ///< view id, new owner (0: the room)
    Event<int, std::span<const uint8_t>> stateReceived;  ///< view id, the owner's bytes
    Event<const RoomValue&> sceneLoadRequested;  ///< the master's scene (name or build index)
    Event<> serializationTick;  ///< time to send state, serializationRate times a second
    Event<int, int, const std::string&> requestFailed;  ///< code, request type, message
    Event<DisconnectCause> disconnected;
    /// Raised first thing in the destructor, so listeners that outlive the client let go.
    Event<> destroying;

private:
    enum class JoinKind { None, Random, Create, ByName };

    void OnInput();
    void OnFrameEnd();
    void Dispatch(rooms::BackendEvent& event);
    void OnJoinFailed(const rooms::JoinFailed& failure);
    void OnClosed(const rooms::Closed& closed);
    void OnLobbyMessage(rooms::ServerMessage& message);
    void OnRoomMessage(rooms::ServerMessage& message);
    void EnterRoom(rooms::Snapshot& snapshot);
    void ReplaySnapshot(const rooms::Snapshot& snapshot);
    void OnTimeReply(const rooms::TimeReply& reply);
    void ApplyLobbyEntry(RoomInfo entry, std::vector<RoomInfo>& changed);
    void HandleRoomMessage(rooms::ServerMessage& message);
    void HandlePlayerMessage(rooms::ServerMessage& message);
    void HandleContentMessage(rooms::ServerMessage& message);
    void OnPlayerGone(int actor, bool forGood);
    void ApplySceneLoad(const RoomValue& scene);

    bool StartJoin(JoinKind kind, rooms::MatchRequest request);
    rooms::MatchRequest BaseRequest(rooms::MatchRequest::Method method) const;
    void RaiseJoinFailed(JoinKind kind, int code, const std::string& message);
    void FinishJoin(JoinResult result);
    void SetState(ClientState next);
    void EnterDisconnected(DisconnectCause cause);
    void LeaveToMaster();
    bool SendRoom(rooms::ClientRequest request);
    std::optional<rooms::Channel> OpenChannel() const;
    void ScheduleTimeSync();
    void RunTimers();
    bool RetryRejoinLater(const rooms::JoinFailed& failure);
    void Unreachable(const std::string& why);
    double Now() const;

    Engine& engine;
    std::unique_ptr<rooms::RoomBackend> backend;
    Engine::HookId inputHook = 0;
    Engine::HookId frameEndHook = 0;

    ClientState state = ClientState::Disconnected;
    DisconnectCause lastCause = DisconnectCause::None;
    std::optional<DisconnectCause> pendingDisconnect;  ///< raised on the next frame
    bool everConnected = false;
    int unreachableAttempts = 0;
    bool lobbyOpen = false;  ///< the lobby channel is open (also while joining a room)
    JoinKind pendingJoin = JoinKind::None;
    bool joinFromDisconnected = false;  ///< ReconnectAndRejoin: a refusal means connected

    std::optional<Room> room;
    std::optional<Room> lastRoom;
    int localActor = 0;
    int nextViewId = 1;
    std::map<std::string, RoomInfo> lobbyRooms;
    std::string nickname;
    RoomProperties localProperties;
    std::string seatRoomId;  ///< the room of the last seat and its reconnection token
    std::string seatToken;
    double seatLostAt = 0;  ///< s, when a drop took this client out of its room
    /// A rejoin from the disconnected state, asked again while the service refuses the seat.
    struct RejoinRetry {
        rooms::MatchRequest request;
        double until = 0;            ///< s
        std::optional<double> next;  ///< s, when a refusal is being waited out
    };
    std::optional<RejoinRetry> rejoinRetry;

    ServerClock clock;
    int timeSamplesLeft = 0;
    double timeSyncDue = 0;       ///< s, engine unscaled time
    double timeBurstStarted = 0;  ///< s
    double onlineDue = 0;         ///< s
    double serializationDue = 0;  ///< s
    int playersOnline = 0;
    int roomsOnline = 0;

    std::vector<Completion<JoinResult>> joinWaiters;
    std::vector<Completion<bool>> connectWaiters;
};

}  // namespace platform
