// RoomClient: what the backend reports, applied to the client's state and raised as events.
#include "platform/engine/Log.h"
#include "platform/engine/Overloaded.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomProtocol.h"

namespace platform {

using namespace rooms;

namespace {

// A timeout wins over whatever close code came with it. Otherwise the abnormal code, or a number
// below the normal one, counts as a lost connection. With the standard WebSocket numbers, 1006 and
// 0 give Exception, while 1000 and 4000 give DisconnectByServerLogic.
DisconnectCause CauseOf(const Closed& closed) {
    if (closed.timedOut) return DisconnectCause::ClientTimeout;
    if (closed.code == wsclose::ABNORMAL || closed.code < wsclose::NORMAL)
        return DisconnectCause::Exception;
    return DisconnectCause::DisconnectByServerLogic;
}

// The local actor is a parameter because EnterRoom builds its players before the member localActor
// is set. The record's active flag is stored inverted, as isInactive.
RoomPlayer ToPlayer(const PlayerRecord& record, int localActor) {
    return RoomPlayer{record.actor, record.nickname, record.props, !record.active,
                      record.actor == localActor};
}

}  // namespace

// Each kind of report is checked against the current state or lobbyOpen, here or in the handler it
// goes to, so one that arrives after the client has moved on changes nothing.
void RoomClient::Dispatch(BackendEvent& event) {
    std::visit(Overloaded{
                   [&](Connected&) {
                       if (state != ClientState::ConnectingToMaster) return;
                       everConnected = true;
                       unreachableAttempts = 0;
                       // Makes the players-online query due now instead of one interval later.
                       onlineDue = Now();
                       SetState(ClientState::ConnectedToMaster);
                       connectedToMaster.Raise();
                       std::vector<Completion<bool>> waiters;
                       // The list is emptied before any waiter completes, so one added meanwhile
                       // lands in the member and cannot disturb the loop. EnterDisconnected does
                       // the same.
                       waiters.swap(connectWaiters);
                       for (auto& waiter : waiters)
                           waiter.Complete(true);
                   },
                   [&](ConnectFailed& failure) {
                       if (state != ClientState::ConnectingToMaster) return;
                       Unreachable(failure.why);
                       EnterDisconnected(DisconnectCause::ExceptionOnConnect);
                   },
                   [&](JoinFailed& failure) { OnJoinFailed(failure); },
                   [&](Seated& seat) {
                       // Only a room seat can be rejoined, so lobby seats are passed over. The
                       // seat is kept before the room's snapshot arrives; HoldsSeatIn and the
                       // rejoins depend on this pair.
                       if (seat.channel != Channel::Room || state != ClientState::Joining) return;
                       unreachableAttempts = 0;
                       seatRoomId = seat.roomId;
                       seatToken = seat.reconnectionToken;
                   },
                   [&](Inbound& inbound) {
                       if (inbound.channel == Channel::Lobby)
                           OnLobbyMessage(inbound.message);
                       else
                           OnRoomMessage(inbound.message);
                   },
                   [&](Closed& closed) { OnClosed(closed); },
               },
               event);
}

void RoomClient::OnJoinFailed(const JoinFailed& failure) {
    if (failure.channel == Channel::Lobby) {
        if (!lobbyOpen) return;
        lobbyOpen = false;
        Log::Error("joining the lobby failed: {} {}", failure.code, failure.message);
        // An unreachable lobby takes the whole client down, while a refusal only falls back to the
        // master. If a room join has already replaced JoiningLobby, the refusal leaves that join's
        // state alone.
        if (failure.unreachable)
            EnterDisconnected(DisconnectCause::ExceptionOnConnect);
        else if (state == ClientState::JoiningLobby)
            SetState(ClientState::ConnectedToMaster);
        return;
    }
    if (state != ClientState::Joining) return;
    // True means the refusal is being waited out: the state stays Joining, pendingJoin is kept,
    // and neither listeners nor waiters hear of it yet.
    if (RetryRejoinLater(failure)) return;
    // The kind is copied because pendingJoin has to be clear before listeners run; it still
    // selects the event to raise further down.
    const JoinKind kind = pendingJoin;
    pendingJoin = JoinKind::None;
    if (failure.unreachable) {
        joinFromDisconnected = false;
        Unreachable(failure.message);
        // Waiters are finished before EnterDisconnected so that they receive this message and not
        // its general "disconnected". No join-failed event is raised on this path; listeners learn
        // of it through `disconnected`.
        FinishJoin({false, 0, failure.message});
        EnterDisconnected(DisconnectCause::ExceptionOnConnect);
        return;
    }
    // The service answered: a rejoin straight from the disconnected state is connected now.
    const bool reachedMaster = joinFromDisconnected;
    joinFromDisconnected = false;
    everConnected = true;
    unreachableAttempts = 0;
    // The lobby channel can stay open during a room join, so a refusal returns to the lobby when
    // it is open and to the master otherwise.
    SetState(lobbyOpen ? ClientState::JoinedLobby : ClientState::ConnectedToMaster);
    RaiseJoinFailed(kind, failure.code, failure.message);
    FinishJoin({false, failure.code, failure.message});
    // The state is checked again because a listener or waiter may already have started another
    // operation. connectedToMaster is due only when the refused join was also what established the
    // connection.
    if (reachedMaster && state == ClientState::ConnectedToMaster) connectedToMaster.Raise();
}

// The count goes back to 0 on a connection, a room seat or a refused join, so the next outage is
// logged again.
void RoomClient::Unreachable(const std::string& why) {
    // A service that stays down would otherwise log every attempt of a reconnect loop.
    if (++unreachableAttempts == 1) Log::Error("room service not reachable: {}", why);
}

void RoomClient::RaiseJoinFailed(JoinKind kind, int code, const std::string& message) {
    switch (kind) {
        case JoinKind::Random:
            joinRandomFailed.Raise(code, message);
            break;
        case JoinKind::Create:
            createRoomFailed.Raise(code, message);
            break;
        case JoinKind::ByName:
            joinRoomFailed.Raise(code, message);
            break;
        case JoinKind::None:
            break;
    }
}

void RoomClient::OnClosed(const Closed& closed) {
    if (closed.channel == Channel::Lobby) {
        // The flag is cleared before the client closes the lobby itself, for instance on entering
        // a room, so the report of that close ends here.
        if (!lobbyOpen) return;
        lobbyOpen = false;
        lobbyRooms.clear();
        // Losing the lobby disconnects the client only while it is in or entering the lobby.
        // During a room join only the list is dropped and the join goes on.
        if (state == ClientState::JoinedLobby || state == ClientState::JoiningLobby)
            EnterDisconnected(CauseOf(closed));
        return;
    }
    // The same close means success while leaving and a lost connection while joined. In other
    // states, such as Joining, it is ignored.
    if (state == ClientState::Leaving)
        LeaveToMaster();
    else if (state == ClientState::Joined)
        EnterDisconnected(CauseOf(closed));
}

void RoomClient::LeaveToMaster() {
    if (room) lastRoom = std::move(room);
    // Moving from an optional leaves it engaged with a moved-from value, so without this reset
    // CurrentRoom() would still return a room.
    room.reset();
    localActor = 0;
    // The state is set and the room already gone before the events, so a listener sees the client
    // on the master with actor number 0, and the room it left through LastRoom().
    SetState(ClientState::ConnectedToMaster);
    leftRoom.Raise();
    connectedToMaster.Raise();
}

void RoomClient::EnterDisconnected(DisconnectCause cause) {
    lastCause = cause;
    pendingJoin = JoinKind::None;
    rejoinRetry.reset();
    // Set only when a room is actually lost. A rejoin that fails without a room therefore keeps
    // the time of the original drop, from which the retry window is measured.
    if (room) seatLostAt = Now();
    lobbyOpen = false;
    lobbyRooms.clear();
    timeSamplesLeft = 0;
    backend->Disconnect();
    // Copied, not moved as in LeaveToMaster: CurrentRoom() must still return the room while
    // `disconnected` is raised. InRoom() is already false by then because the state has changed,
    // and the room is released right after the event.
    if (room) lastRoom = room;
    SetState(ClientState::Disconnected);
    disconnected.Raise(cause);
    room.reset();
    localActor = 0;
    // Ends any join still being awaited, with code 0 because the service gave no refusal.
    FinishJoin({false, 0, "disconnected"});
    std::vector<Completion<bool>> waiters;
    waiters.swap(connectWaiters);
    for (auto& waiter : waiters)
        waiter.Complete(false);
}

// ---- the lobby ----

void RoomClient::ApplyLobbyEntry(RoomInfo entry, std::vector<RoomInfo>& changed) {
    entry.isVisible = true;
    // An entry with a known name replaces the old one, so full lists and single updates share this
    // path. The map takes a copy and the change list takes the original.
    lobbyRooms[entry.name] = entry;
    changed.push_back(std::move(entry));
}

void RoomClient::OnLobbyMessage(ServerMessage& message) {
    if (!lobbyOpen) return;
    std::vector<RoomInfo> changed;
    std::visit(
        Overloaded{
            [&](rooms::RoomList& list) {
                // A full list replaces the old one. Rooms absent from it disappear without an
                // entry marked removedFromList, since only the new entries are collected as
                // changed.
                lobbyRooms.clear();
                for (RoomInfo& entry : list.entries)
                    ApplyLobbyEntry(std::move(entry), changed);
                // The first full list is what completes a lobby join; later ones only refresh the
                // rooms. joinedLobby comes before roomListUpdated, and an empty lobby raises
                // joinedLobby alone.
                if (state == ClientState::JoiningLobby) {
                    SetState(ClientState::JoinedLobby);
                    ScheduleTimeSync();
                    joinedLobby.Raise();
                }
            },
            [&](RoomListUpdate& update) { ApplyLobbyEntry(std::move(update.entry), changed); },
            [&](RoomListRemove& removal) {
                RoomInfo gone;
                if (auto it = lobbyRooms.find(removal.roomId); it != lobbyRooms.end()) {
                    gone = std::move(it->second);
                    lobbyRooms.erase(it);
                }
                // Name and flag are set whether or not the room was known, so a removal of an
                // unlisted room is still reported, with default values in the other fields.
                gone.name = removal.roomId;
                gone.removedFromList = true;
                changed.push_back(std::move(gone));
            },
            [&](TimeReply& reply) { OnTimeReply(reply); },
            [&](Online& online) {
                playersOnline = online.players;
                roomsOnline = online.rooms;
            },
            [&](RoomError& error) {
                Log::Error("lobby refused request {}: {} {}", error.requestType, error.code,
                           error.message);
                requestFailed.Raise(error.code, error.requestType, error.message);
            },
            [&](auto&) {},
        },
        message);
    // lobbyOpen is tested again because a listener called above may have left the lobby or
    // disconnected.
    if (!changed.empty() && lobbyOpen) roomListUpdated.Raise(changed);
}

// ---- the room ----

void RoomClient::OnRoomMessage(ServerMessage& message) {
    if (state == ClientState::Joining) {
        // The snapshot is the base that later messages change, so anything else arriving before it
        // is dropped.
        if (Snapshot* snapshot = std::get_if<Snapshot>(&message)) EnterRoom(*snapshot);
        return;
    }
    if (state == ClientState::Joined) HandleRoomMessage(message);
}

// The room is built completely and stored before the state changes, so listeners never see it half
// filled. Then joinedRoom is raised, the join's waiters complete, and the contents are replayed,
// which lets listeners prepare before objects and calls reach them.
void RoomClient::EnterRoom(Snapshot& s) {
    pendingJoin = JoinKind::None;
    rejoinRetry.reset();
    joinFromDisconnected = false;
    everConnected = true;
    Room r;
    r.name = s.roomId;
    r.maxPlayers = s.maxPlayers;
    r.playerTtl = s.playerTtl;
    r.emptyRoomTtl = s.emptyRoomTtl;
    r.isOpen = s.isOpen;
    r.isVisible = s.isVisible;
    r.autoSyncScene = s.autoSyncScene;
    r.cleanupCacheOnLeave = s.cleanupCacheOnLeave;
    r.lobbyKeys = s.lobbyKeys;
    r.customProperties = s.props;
    r.masterClientId = s.master;
    for (const PlayerRecord& p : s.players)
        r.players[p.actor] = ToPlayer(p, s.actor);
    for (const ObjectRecord& o : s.objects)
        r.objects[o.viewId] = NetworkObject{o.viewId, o.owner, o.prefab, o.data};
    r.scene = s.scene;
    room = std::move(r);
    localActor = s.actor;
    seatRoomId = s.roomId;
    nextViewId = 1;
    if (lobbyOpen) {
        backend->Close(Channel::Lobby, CloseMode::Consented);
        // With the flag cleared, the lobby's own close report and its late messages are ignored.
        lobbyOpen = false;
        lobbyRooms.clear();
    }
    // The snapshot carries the server's time, which gives the clock a reading before the scheduled
    // samples are answered.
    clock.AddReading(s.serverTime, backend->LocalMillis());
    ScheduleTimeSync();
    onlineDue = serializationDue = Now();
    SetState(ClientState::Joined);
    Log::Info("room \"{}\" {} as actor {}", s.roomId, s.rejoin ? "rejoined" : "joined", s.actor);
    joinedRoom.Raise();
    FinishJoin({true, 0, ""});
    ReplaySnapshot(s);
}

// What the room holds reaches a joiner as if it had just happened: the scene, the objects, the
// buffered calls, the cached events, in that order.
void RoomClient::ReplaySnapshot(const Snapshot& s) {
    if (s.scene && InRoom()) ApplySceneLoad(*s.scene);
    for (const ObjectRecord& o : s.objects) {
        // A listener may leave the room at any step, so this is asked before each item and the
        // rest is dropped. The loops walk the snapshot, not the room, so changes to the room's
        // maps cannot invalidate them.
        if (!InRoom()) return;
        objectInstantiated.Raise(NetworkObject{o.viewId, o.owner, o.prefab, o.data});
    }
    for (const RpcCall& call : s.rpcs) {
        if (!InRoom()) return;
        rpcReceived.Raise(call);
    }
    for (const EventRecord& e : s.events) {
        if (!InRoom()) return;
        eventReceived.Raise(static_cast<uint8_t>(e.code), e.payload, e.sender);
    }
}

void RoomClient::ApplySceneLoad(const RoomValue& scene) {
    sceneLoadRequested.Raise(scene);
    // The request is raised even with automatic sync off, so the game can load the scene itself.
    if (!automaticallySyncScene) return;
    SceneManager& scenes = engine.scenes;
    if (const std::string* name = scene.AsString()) {
        // A scene that is already active is not loaded again, for example when a joiner is already
        // in the room's scene. A value that is neither a name nor an integer loads nothing.
        if (scenes.ActiveSceneName() != *name) scenes.LoadScene(*name);
    } else if (auto index = scene.ToInteger()) {
        if (scenes.ActiveBuildIndex() != *index) scenes.LoadScene(static_cast<int>(*index));
    }
}

void RoomClient::OnPlayerGone(int actor, bool forGood) {
    auto it = room->players.find(actor);
    if (it == room->players.end()) return;
    if (!forGood) {
        // An inactive player stays in the map, where PlayerRejoined later finds the entry and
        // clears the flag.
        it->second.isInactive = true;
        playerInactive.Raise(it->second);
        return;
    }
    // The player is moved out before the erase because the listener's reference would otherwise
    // dangle, and the event must show the room without them.
    const RoomPlayer gone = std::move(it->second);
    room->players.erase(it);
    playerLeft.Raise(gone);
}

void RoomClient::HandleRoomMessage(ServerMessage& message) {
    HandlePlayerMessage(message);
    // Both handlers see the message and each ignores the other's types. A listener in the first
    // may have left the room, and the second dereferences it, so membership is checked in between.
    if (InRoom()) HandleContentMessage(message);
}

// Players, properties and the master client.
void RoomClient::HandlePlayerMessage(ServerMessage& message) {
    Room& r = *room;
    // Returns null for an actor not in the room; the cases below then drop the message without an
    // event.
    const auto player = [&](int actor) -> RoomPlayer* {
        auto it = r.players.find(actor);
        return it == r.players.end() ? nullptr : &it->second;
    };
    std::visit(Overloaded{
                   [&](PlayerJoined& m) {
                       RoomPlayer& p = r.players[m.player.actor] = ToPlayer(m.player, localActor);
                       playerEntered.Raise(p);
                   },
                   [&](PlayerInactive& m) { OnPlayerGone(m.actor, false); },
                   [&](PlayerLeft& m) { OnPlayerGone(m.actor, true); },
                   [&](PlayerRejoined& m) {
                       if (RoomPlayer* p = player(m.actor)) {
                           p->isInactive = false;
                           playerRejoined.Raise(*p);
                       }
                   },
                   [&](RoomPropsChanged& m) {
                       // The room is updated first, so listeners can compare the changes with the
                       // finished result.
                       ApplyPropertyChanges(r.customProperties, m.changes);
                       roomPropertiesChanged.Raise(m.changes);
                   },
                   [&](PlayerPropsChanged& m) {
                       if (RoomPlayer* p = player(m.actor)) {
                           ApplyPropertyChanges(p->customProperties, m.changes);
                           playerPropertiesChanged.Raise(*p, m.changes);
                       }
                   },
                   [&](NicknameChanged& m) {
                       if (RoomPlayer* p = player(m.actor)) {
                           p->nickname = m.nickname;
                           nicknameChanged.Raise(*p);
                       }
                   },
                   [&](MasterChanged& m) {
                       r.masterClientId = m.newMaster;
                       masterClientSwitched.Raise(m.newMaster, m.oldMaster);
                   },
                   [&](auto&) {},
               },
               message);
}

// Events, calls, objects, their state, the scene, and the answers to the client's requests.
void RoomClient::HandleContentMessage(ServerMessage& message) {
    Room& r = *room;
    std::visit(
        Overloaded{
            [&](EventMessage& m) {
                eventReceived.Raise(static_cast<uint8_t>(m.event.code), m.event.payload,
                                    m.event.sender);
            },
            [&](RpcMessage& m) { rpcReceived.Raise(m.call); },
            [&](ObjectInstantiated& m) {
                const ObjectRecord& o = m.object;
                NetworkObject& added = r.objects[o.viewId] =
                    NetworkObject{o.viewId, o.owner, o.prefab, o.data};
                objectInstantiated.Raise(added);
            },
            [&](ObjectDestroyed& m) {
                // Erasing an unknown view does nothing, yet the event is still raised. An owner
                // change for an unknown view is likewise reported without being stored.
                r.objects.erase(m.viewId);
                objectDestroyed.Raise(m.viewId, m.by);
            },
            [&](ObjectOwnerChanged& m) {
                if (auto it = r.objects.find(m.viewId); it != r.objects.end())
                    it->second.owner = m.owner;
                objectOwnerChanged.Raise(m.viewId, m.owner);
            },
            [&](SceneLoaded& m) {
                // Stored before the event, so a listener that reads the room finds the new scene.
                r.scene = m.scene;
                ApplySceneLoad(m.scene);
            },
            [&](StateFrame& m) {
                // The span points into the message, so a listener that needs the bytes later must
                // copy them.
                stateReceived.Raise(static_cast<int>(m.viewId), std::span<const uint8_t>(m.bytes));
            },
            [&](TimeReply& m) { OnTimeReply(m); },
            [&](Online& m) {
                playersOnline = m.players;
                roomsOnline = m.rooms;
            },
            [&](RoomError& m) {
                Log::Error("room refused request {}: {} {}", m.requestType, m.code, m.message);
                requestFailed.Raise(m.code, m.requestType, m.message);
            },
            [&](auto&) {},
        },
        message);
}

}  // namespace platform
