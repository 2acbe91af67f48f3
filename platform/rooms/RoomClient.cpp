/*
 * Takes one client from disconnected through the service and its lobby into a room, as a state
 * machine over a RoomBackend. Public calls check the state, hand a request to the backend and
 * return at once; the outcome arrives later as backend events, which the Input hook polls and
 * dispatches before it runs the timers. The Render hook paces the serialisation tick. Calls,
 * property changes and object changes pass through one gate that refuses them unless the room is
 * joined. The seat token and the last room are kept past a lost connection, and the rejoin calls
 * build on them.
 */
#include "platform/rooms/RoomClient.h"

#include "platform/engine/FrameProfiler.h"
#include "platform/engine/Log.h"
#include "platform/rooms/RoomProtocol.h"

#include <fmt/format.h>

#include <algorithm>

namespace platform {

using namespace rooms;

namespace {

/// Why a set of expected values cannot be matched by the service, or nothing. Any lobby key
/// can be expected: the search names the keys it matches on.
std::optional<std::string> CheckExpected(const RoomProperties& expected) {
    if (expected.size() > limits::MAX_LOBBY_KEYS)
        return fmt::format("at most {} matching keys", limits::MAX_LOBBY_KEYS);
    for (const auto& [key, value] : expected) {
        if (key.empty() || key.size() > limits::MAX_KEY_BYTES)
            return fmt::format("matching key \"{}\" must be 1 to {} bytes", key,
                               limits::MAX_KEY_BYTES);
        // Matching works on plain values, so null, arrays and maps are turned down here, before a
        // request is built.
        const auto type = value.GetType();
        if (type == RoomValue::Type::Null || type == RoomValue::Type::Array ||
            type == RoomValue::Type::Map)
            return fmt::format("matching value of \"{}\" must be a number, bool or string", key);
    }
    return std::nullopt;
}

// Returned by reference so that SetCurrent and the destructor can write through it. The static
// inside the function starts as null on first use, whatever the initialisation order of other
// globals.
RoomClient*& Installed() {
    static RoomClient* installed = nullptr;
    return installed;
}

}  // namespace

RoomClient* RoomClient::Current() {
    return Installed();
}

void RoomClient::SetCurrent(RoomClient* client) {
    Installed() = client;
}

RoomClient::RoomClient(Engine& e, std::unique_ptr<RoomBackend> b)
    : engine(e), backend(std::move(b)) {
    backend->Attach(engine);
    // Both hooks capture `this`, so the destructor has to remove them before the client's memory
    // goes.
    inputHook = engine.AddHook(EnginePhase::Input, [this] { OnInput(); });
    frameEndHook = engine.AddHook(EnginePhase::Render, [this] { OnFrameEnd(); });
}

RoomClient::~RoomClient() {
    // Raised first, while the backend and the room data still exist, so listeners can let go of a
    // client that is still whole.
    destroying.Raise();
    if (Installed() == this) Installed() = nullptr;
    engine.RemoveHook(inputHook);
    engine.RemoveHook(frameEndHook);
    backend->Disconnect();
}

double RoomClient::Now() const {
    return engine.time.unscaledTime;
}

bool RoomClient::IsConnected() const {
    // Joining and leaving count as connected here, unlike in IsConnectedAndReady, which accepts
    // just the three resting states.
    return state != ClientState::Disconnected && state != ClientState::ConnectingToMaster &&
           state != ClientState::Disconnecting;
}

bool RoomClient::IsConnectedAndReady() const {
    return state == ClientState::ConnectedToMaster || state == ClientState::JoinedLobby ||
           state == ClientState::Joined;
}

void RoomClient::SetState(ClientState next) {
    if (next == state) return;
    const ClientState previous = state;
    // The new state is stored before the event is raised, so a handler that reads the state or
    // starts the next step from it sees the new value.
    state = next;
    stateChanged.Raise(previous, next);
}

// ---- connection ----

bool RoomClient::Connect() {
    if (state != ClientState::Disconnected) return false;
    clock.Reset();
    lastCause = DisconnectCause::None;
    SetState(ClientState::ConnectingToMaster);
    backend->Connect();
    return true;
}

bool RoomClient::Reconnect() {
    if (!everConnected) return false;
    return Connect();
}

void RoomClient::Disconnect() {
    if (state == ClientState::Disconnected || state == ClientState::Disconnecting) return;
    // The backend sends no event after Disconnect, so the cause is parked in pendingDisconnect and
    // the next OnInput completes the change. Until then the state is Disconnecting and Connect
    // returns false.
    backend->Disconnect();
    lobbyOpen = false;
    pendingDisconnect = DisconnectCause::DisconnectByClientLogic;
    SetState(ClientState::Disconnecting);
}

void RoomClient::SimulateConnectionLoss() {
    bool cut = false;
    if (lobbyOpen) {
        backend->Close(Channel::Lobby, CloseMode::Abort);
        cut = true;
    }
    if (state == ClientState::Joining || state == ClientState::Joined ||
        state == ClientState::Leaving) {
        backend->Close(Channel::Room, CloseMode::Abort);
        cut = true;
    }
    // With no channel to cut, as in ConnectedToMaster, no Closed event would follow, so the loss
    // is staged through pendingDisconnect as in Disconnect.
    if (!cut && IsConnected()) {
        pendingDisconnect = DisconnectCause::Exception;
        SetState(ClientState::Disconnecting);
    }
}

bool RoomClient::JoinLobby() {
    if (state != ClientState::ConnectedToMaster) return false;
    // Set when the lobby is requested, not when it answers, so SimulateConnectionLoss also cuts a
    // lobby that is still being joined.
    lobbyOpen = true;
    SetState(ClientState::JoiningLobby);
    backend->Join(Channel::Lobby, BaseRequest(MatchRequest::Method::Lobby));
    return true;
}

bool RoomClient::LeaveLobby() {
    if (state != ClientState::JoinedLobby) return false;
    backend->Close(Channel::Lobby, CloseMode::Consented);
    lobbyOpen = false;
    lobbyRooms.clear();
    // The state returns to ConnectedToMaster without waiting for the Closed event that the backend
    // reports later.
    SetState(ClientState::ConnectedToMaster);
    leftLobby.Raise();
    return true;
}

// ---- matchmaking ----

MatchRequest RoomClient::BaseRequest(MatchRequest::Method method) const {
    MatchRequest request;
    request.method = method;
    request.appVersion = appVersion;
    request.nickname = nickname;
    request.playerProps = localProperties;
    if (method != MatchRequest::Method::Lobby) request.ticket = joinTicket;
    return request;
}

bool RoomClient::StartJoin(JoinKind kind, MatchRequest request) {
    // Shared end of the join calls. It clears joinFromDisconnected and rejoinRetry, so a caller
    // that needs them must set them after this returns, as ReconnectAndRejoin does.
    pendingJoin = kind;
    joinFromDisconnected = false;
    rejoinRetry.reset();
    SetState(ClientState::Joining);
    backend->Join(Channel::Room, std::move(request));
    return true;
}

bool RoomClient::JoinRandomRoom(const RoomProperties& expected,
                                std::optional<int> expectedMaxPlayers) {
    if (state != ClientState::ConnectedToMaster && state != ClientState::JoinedLobby) return false;
    if (auto why = CheckExpected(expected)) {
        Log::Error("JoinRandomRoom refused: {}", *why);
        return false;
    }
    MatchRequest request = BaseRequest(MatchRequest::Method::JoinRandom);
    request.expected = expected;
    request.expectedMaxPlayers = expectedMaxPlayers;
    return StartJoin(JoinKind::Random, std::move(request));
}

std::optional<RoomProperties> RoomClient::LobbyValues(const RoomOptions& options) {
    // Picks the lobby keys out of the room's properties: keys {map} with properties {map: 2, laps:
    // 3} give {map: 2}. A key without a value gives nothing at all, not a partial set.
    RoomProperties values;
    for (const std::string& key : options.lobbyKeys) {
        auto it = options.customProperties.find(key);
        if (it == options.customProperties.end()) return std::nullopt;
        values.emplace(key, it->second);
    }
    return values;
}

bool RoomClient::JoinRandomOrCreateRoom(const RoomOptions& options,
                                        const std::optional<std::string>& roomName) {
    if (state != ClientState::ConnectedToMaster && state != ClientState::JoinedLobby) return false;
    // The search matches the lobby keys on the values the room would be created with, so the
    // room it creates is one the same search finds.
    const std::optional<RoomProperties> expected = LobbyValues(options);
    std::optional<std::string> why;
    // Each check runs only while no reason has been found, which also keeps `*expected` from being
    // read when it is empty.
    if (!expected) why = "every lobby key needs a value in the room's properties";
    if (!why) why = CheckExpected(*expected);
    if (!why) why = ValidateRoomOptions(options, roomName);
    if (why) {
        Log::Error("JoinRandomOrCreateRoom refused: {}", *why);
        return false;
    }
    MatchRequest request = BaseRequest(MatchRequest::Method::JoinOrCreate);
    request.expected = *expected;
    // The player limit is matched as well as the lobby values, so the search asks for the same
    // limit the new room would get.
    request.expectedMaxPlayers = options.maxPlayers;
    request.options = options;
    request.roomName = roomName;
    return StartJoin(JoinKind::Create, std::move(request));
}

bool RoomClient::CreateRoom(const std::optional<std::string>& roomName,
                            const RoomOptions& options) {
    if (state != ClientState::ConnectedToMaster && state != ClientState::JoinedLobby) return false;
    if (auto why = ValidateRoomOptions(options, roomName)) {
        Log::Error("CreateRoom refused: {}", *why);
        return false;
    }
    MatchRequest request = BaseRequest(MatchRequest::Method::Create);
    request.options = options;
    request.roomName = roomName;
    return StartJoin(JoinKind::Create, std::move(request));
}

bool RoomClient::JoinRoom(const std::string& roomName) {
    if (state != ClientState::ConnectedToMaster && state != ClientState::JoinedLobby) return false;
    if (roomName.empty()) return false;
    MatchRequest request = BaseRequest(MatchRequest::Method::JoinByName);
    request.roomName = roomName;
    return StartJoin(JoinKind::ByName, std::move(request));
}

bool RoomClient::RejoinRoom(const std::string& roomName) {
    if (state != ClientState::ConnectedToMaster && state != ClientState::JoinedLobby) return false;
    if (!HoldsSeatIn(roomName)) {
        Log::Error("RejoinRoom: no seat held in room \"{}\"", roomName);
        return false;
    }
    MatchRequest request = BaseRequest(MatchRequest::Method::Rejoin);
    request.roomName = roomName;
    request.reconnectionToken = seatToken;
    return StartJoin(JoinKind::ByName, std::move(request));
}

bool RoomClient::ReconnectAndRejoin() {
    // Goes from Disconnected straight to Joining, without the ConnectingToMaster step; a held seat
    // token is the other precondition.
    if (state != ClientState::Disconnected || seatToken.empty()) return false;
    clock.Reset();
    lastCause = DisconnectCause::None;
    MatchRequest request = BaseRequest(MatchRequest::Method::Rejoin);
    request.roomName = seatRoomId;
    request.reconnectionToken = seatToken;
    // The retry window is the shorter of the player TTL and REJOIN_RETRY_WINDOW, in seconds: a TTL
    // of 5000 ms gives at most 5 s, and -1 gives the full window. It counts from the moment the
    // seat was lost, not from this call.
    const int ttl = lastRoom ? lastRoom->playerTtl : 0;  // ms; -1 forever
    const double window =
        ttl < 0 ? REJOIN_RETRY_WINDOW : std::min(ttl / 1000.0, REJOIN_RETRY_WINDOW);
    // The request is copied here because the retry keeps its own to send again. A TTL of 0 holds
    // no seat to wait for, so no retry is set up.
    StartJoin(JoinKind::ByName, request);
    joinFromDisconnected = true;
    if (ttl != 0) rejoinRetry = RejoinRetry{std::move(request), seatLostAt + window, {}};
    return true;
}

bool RoomClient::RetryRejoinLater(const rooms::JoinFailed& failure) {
    // Another attempt is made only for the SEAT_EXPIRED code, and only if it would still fall
    // inside the window. Otherwise the retry is dropped and false tells the caller that the
    // refusal stands.
    if (!rejoinRetry || failure.unreachable || failure.code != rooms::matchmaking::SEAT_EXPIRED ||
        Now() + REJOIN_RETRY_INTERVAL > rejoinRetry->until) {
        rejoinRetry.reset();
        return false;
    }
    Log::Info("rejoin refused ({}): the service has not seen the drop yet, asking again",
              failure.message);
    // Only the time is noted; RunTimers sends the request once it is due, provided the state is
    // still Joining.
    rejoinRetry->next = Now() + REJOIN_RETRY_INTERVAL;
    return true;
}

bool RoomClient::LeaveRoom(bool becomeInactive) {
    if (state != ClientState::Joined) return false;
    SetState(ClientState::Leaving);
    backend->Close(Channel::Room, becomeInactive ? CloseMode::Inactive : CloseMode::Consented);
    // Leaving for good gives up the token, so ReconnectAndRejoin then returns false. An inactive
    // leave keeps it for a later rejoin.
    if (!becomeInactive) seatToken.clear();
    return true;
}

Future<RoomClient::JoinResult> RoomClient::WhenJoined() {
    // With no join pending the future is ready at once and reports whether the client is in a
    // room; otherwise it waits for FinishJoin.
    if (pendingJoin == JoinKind::None)
        return Future<JoinResult>::Ready({InRoom(), 0, InRoom() ? "" : "no join in flight"});
    auto [future, completion] = Future<JoinResult>::Make();
    joinWaiters.push_back(std::move(completion));
    return std::move(future);
}

Future<bool> RoomClient::WhenConnected() {
    if (state == ClientState::ConnectingToMaster) {
        auto [future, completion] = Future<bool>::Make();
        connectWaiters.push_back(std::move(completion));
        return std::move(future);
    }
    return Future<bool>::Ready(IsConnected());
}

void RoomClient::FinishJoin(JoinResult result) {
    std::vector<Completion<JoinResult>> waiters;
    // The list is emptied before anyone is told, so a waiter that starts another join and waits
    // again lands in the new list instead of changing the one being walked.
    waiters.swap(joinWaiters);
    for (Completion<JoinResult>& waiter : waiters)
        waiter.Complete(result);
}

// ---- the room ----

const RoomPlayer* RoomClient::LocalPlayer() const {
    return room ? room->Player(localActor) : nullptr;
}

bool RoomClient::IsMasterClient() const {
    // A masterClientId of 0 means there is no master, so without the test on localActor an unset
    // actor number of 0 would match it.
    return room && localActor != 0 && room->masterClientId == localActor;
}

bool RoomClient::SendRoom(ClientRequest request) {
    // The gate for room requests: while joining or leaving it returns false and the request is
    // dropped, not queued.
    if (state != ClientState::Joined) return false;
    backend->Send(Channel::Room, std::move(request));
    return true;
}

bool RoomClient::SetMasterClient(int actorNumber) {
    if (!InRoom()) return false;
    // Carries the master this client currently knows beside the new one.
    return SendRoom(SetMaster{actorNumber, room->masterClientId});
}

void RoomClient::SetNickname(std::string name) {
    // Kept outside a room too, since BaseRequest puts it into the next join.
    nickname = std::move(name);
    if (InRoom()) SendRoom(rooms::SetNickname{nickname});
}

bool RoomClient::SetPlayerProperties(const RoomProperties& changes) {
    // Applied locally first, so the next join carries the change even when nothing can be sent
    // now; outside a room that alone counts as success.
    ApplyPropertyChanges(localProperties, changes);
    if (InRoom()) return SendRoom(SetPlayerProps{changes});
    return true;
}

bool RoomClient::SetRoomProperties(const RoomProperties& changes) {
    return SendRoom(SetRoomProps{changes});
}

bool RoomClient::RaiseEvent(uint8_t code, RoomValue payload, const RaiseEventOptions& options) {
    return SendRoom(rooms::RaiseEvent{code, std::move(payload), static_cast<int>(options.receivers),
                                      static_cast<int>(options.caching), options.targetActors});
}

bool RoomClient::RemoveCachedEvents(std::optional<uint8_t> code, std::optional<int> sender) {
    std::optional<int> codeFilter;
    if (code) codeFilter = *code;
    return SendRoom(rooms::RemoveCachedEvents{codeFilter, sender});
}

bool RoomClient::Rpc(int viewId, RpcMethod method, RoomValue args, RpcTarget target,
                     int targetActor, bool buffered) {
    if (target == RpcTarget::AllLocalFirst) {
        if (!InRoom()) return false;
        // The room is asked for Others, since the local run happens here. Sending comes first so
        // that a refused send does not leave the call run on this client alone; `args` is copied
        // because the local call still needs it.
        if (!SendRoom(RpcRequest{viewId, method, args, static_cast<int>(RpcTarget::Others),
                                 std::nullopt, buffered}))
            return false;
        rpcReceived.Raise(RpcCall{localActor, viewId, std::move(method), std::move(args)});
        return true;
    }
    // The actor number travels only with RpcTarget::Player; for other targets the field stays
    // empty, whatever was passed in.
    std::optional<int> actor;
    if (target == RpcTarget::Player) actor = targetActor;
    return SendRoom(RpcRequest{viewId, std::move(method), std::move(args), static_cast<int>(target),
                               actor, buffered});
}

std::optional<int> RoomClient::Instantiate(std::string prefab, RoomValue data) {
    if (!InRoom()) return std::nullopt;
    constexpr int per = NetworkObject::VIEW_IDS_PER_ACTOR;
    // Each actor owns a block of `per` ids starting at its number times `per`: actor 3 with the
    // counter at 2 gets 3 * per + 2. Ids the room already lists are skipped, and the counter must
    // stay below `per` or it would run into the next actor's block.
    while (nextViewId < per && room->objects.count(localActor * per + nextViewId))
        ++nextViewId;
    if (nextViewId >= per) {
        Log::Error("Instantiate: every view id of actor {} is in use", localActor);
        return std::nullopt;
    }
    const int viewId = localActor * per + nextViewId++;
    // Listed locally without waiting for the room, so a Destroy right after this finds the object.
    room->objects[viewId] = NetworkObject{viewId, localActor, prefab, data};
    SendRoom(rooms::Instantiate{viewId, std::move(prefab), std::move(data)});
    return viewId;
}

bool RoomClient::InstantiateRoomObject(int viewId, std::string prefab, RoomValue data) {
    if (!InRoom() || !IsMasterClient()) return false;
    // Ids below VIEW_IDS_PER_ACTOR lie under the block of actor 1, so they cannot collide with ids
    // handed out by Instantiate. Owner 0 then marks a room object.
    if (viewId <= 0 || viewId >= NetworkObject::VIEW_IDS_PER_ACTOR || room->objects.count(viewId))
        return false;
    room->objects[viewId] = NetworkObject{viewId, 0, prefab, data};
    return SendRoom(rooms::Instantiate{viewId, std::move(prefab), std::move(data)});
}

bool RoomClient::Destroy(int viewId) {
    // The erase doubles as the existence check: an id that is not listed, or was already
    // destroyed, sends nothing.
    if (!InRoom() || !room->objects.erase(viewId)) return false;
    return SendRoom(rooms::Destroy{viewId});
}

bool RoomClient::SendState(int viewId, std::span<const uint8_t> bytes) {
    // The id travels as an unsigned number, so a negative one would turn into a huge id.
    if (viewId <= 0) return false;
    return SendRoom(rooms::SendState{static_cast<uint32_t>(viewId),
                                     std::vector<uint8_t>(bytes.begin(), bytes.end())});
}

bool RoomClient::LoadScene(std::string_view sceneName) {
    // A scene of the build order whose file this build lacks still travels to the room: each
    // client's own scene manager decides what it can load.
    if (!engine.scenes.IsRegistered(sceneName) && engine.scenes.BuildIndexOf(sceneName) < 0) {
        Log::Error("LoadScene: scene \"{}\" is neither registered nor in the build order",
                   sceneName);
        return false;
    }
    engine.scenes.LoadScene(sceneName);
    // Only the master's load is shared, and only with autoSyncScene on. Other clients load the
    // scene for themselves and still get true.
    if (InRoom() && IsMasterClient() && room->autoSyncScene) {
        room->scene = RoomValue(sceneName);
        SendRoom(rooms::LoadScene{RoomValue(sceneName)});
    }
    return true;
}

uint32_t RoomClient::ServerTimestamp() const {
    return clock.At(backend->LocalMillis());
}

// ---- the frame ----

std::optional<Channel> RoomClient::OpenChannel() const {
    // A channel counts as open once its join has completed; Joining and ConnectedToMaster give
    // none.
    if (state == ClientState::Joined) return Channel::Room;
    if (state == ClientState::JoinedLobby) return Channel::Lobby;
    return std::nullopt;
}

void RoomClient::ScheduleTimeSync() {
    // No samples left and a due time of now make the next RunTimers start a fresh burst as soon as
    // a channel is open.
    timeSamplesLeft = 0;
    timeSyncDue = Now();
}

void RoomClient::RunTimers() {
    const std::optional<Channel> channel = OpenChannel();
    const double now = Now();
    if (rejoinRetry && rejoinRetry->next && now >= *rejoinRetry->next &&
        state == ClientState::Joining) {
        // Cleared before sending, so the same attempt is not repeated every frame; a further
        // refusal sets a new time through RetryRejoinLater.
        rejoinRetry->next.reset();
        backend->Join(Channel::Room, rejoinRetry->request);
    }
    // A burst whose replies went with a closed channel is given up and started again.
    if (timeSamplesLeft > 0 && now - timeBurstStarted > 3) {
        timeSamplesLeft = 0;
        clock.EndBurst();
        timeSyncDue = now;
    }
    if (channel && timeSamplesLeft == 0 && now >= timeSyncDue) {
        timeSamplesLeft = TIME_SAMPLES;
        timeBurstStarted = now;
        // Just one request starts the burst; OnTimeReply sends the next after each reply, so
        // samples do not overlap.
        backend->Send(*channel, TimeRequest{});
    }
    // In ConnectedToMaster there is no channel to ask on, so the count of players online is
    // queried without one.
    if (IsConnectedAndReady() && now >= onlineDue) {
        onlineDue = now + onlineRefreshInterval;
        if (channel)
            backend->Send(*channel, OnlineRequest{});
        else
            backend->QueryOnline();
    }
}

void RoomClient::OnTimeReply(const TimeReply& reply) {
    clock.AddSample(reply.serverTime, reply.sentMs, reply.receivedMs);
    // A reply that arrives after its burst was given up still adds a sample but must not count
    // down, or the counter would go negative.
    if (timeSamplesLeft == 0) return;
    if (--timeSamplesLeft == 0) {
        clock.EndBurst();
        timeSyncDue = Now() + timeSyncInterval;
        return;
    }
    if (auto channel = OpenChannel()) backend->Send(*channel, TimeRequest{});
}

void RoomClient::OnFrameEnd() {
    KV_PROFILE_SCOPE("RoomClient::OnFrameEnd");
    if (!InRoom() || serializationRate <= 0) return;
    const double period = 1.0 / serializationRate;
    const double now = Now();
    // The small tolerance keeps a rounding error in the clock from pushing a due tick to the next
    // frame.
    if (now + 1e-9 < serializationDue) return;
    // Adding the period to the due time keeps the rate steady: at 10 per second, due 1.00 and now
    // 1.02 give 1.10, not 1.12. After a stall until 1.50 the due time becomes 1.50, so missed
    // ticks are not made up one by one.
    serializationDue = std::max(serializationDue + period, now);
    serializationTick.Raise();
}

void RoomClient::OnInput() {
    KV_PROFILE_SCOPE("RoomClient::OnInput");
    if (pendingDisconnect) {
        const DisconnectCause cause = *pendingDisconnect;
        // Cleared before EnterDisconnected, so a disconnect requested while it runs is kept for
        // the next frame instead of being wiped.
        pendingDisconnect.reset();
        EnterDisconnected(cause);
    }
    std::vector<BackendEvent> events;
    backend->Poll(events);
    for (BackendEvent& event : events)
        Dispatch(event);
    // Timers run after the events so that they act on the state those events left, for example a
    // room joined in this very frame.
    RunTimers();
}

}  // namespace platform
