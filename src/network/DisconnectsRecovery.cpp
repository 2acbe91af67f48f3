/*
 * Watches the room client for drops and drives the way back. The callbacks only record what
 * happened in flags; OnUpdate then acts on them, once any retry delay has passed, through
 * HandleDisconnect. The flags for requests in flight tell later callbacks whether a connection,
 * join or drop answers a recovery request or something else. Failed requests lengthen the wait,
 * and an answer from the service resets it.
 */
#include "network/DisconnectsRecovery.h"

#include "core/GameConstants.h"
#include "core/Helper.h"
#include "platform/engine/Log.h"
#include "platform/engine/SingleInstance.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/rooms/RoomClient.h"

#include <algorithm>
#include <random>

namespace Korvane {

using platform::ClientState;
using platform::DisconnectCause;
using platform::Log;
using platform::RoomClient;

// The checks run from strongest to weakest. A negative playerTtl does not count as too short,
// while 0 does when the minimum is 0. A room whose other players are all inactive is still worth a
// rejoin if emptyRoomTtl exceeds the minimum or persistence is on.
DisconnectsRecovery::Recovery DisconnectsRecovery::Choose(const platform::Room* lost,
                                                          int localActor, bool skipRejoinChecks,
                                                          bool persistenceEnabled,
                                                          int minTimeRequiredToRejoin) {
    if (skipRejoinChecks) return Recovery::ReconnectAndRejoin;
    if (!lost) return Recovery::Reconnect;
    if (lost->playerTtl >= 0 && lost->playerTtl <= minTimeRequiredToRejoin)
        return Recovery::Reconnect;
    const bool othersInactive =
        std::all_of(lost->players.begin(), lost->players.end(), [&](const auto& entry) {
            return entry.first == localActor || entry.second.isLocal || entry.second.isInactive;
        });
    if (othersInactive && lost->emptyRoomTtl <= minTimeRequiredToRejoin && !persistenceEnabled)
        return Recovery::Reconnect;
    return Recovery::ReconnectAndRejoin;
}

// Failures 1 to 5 give 0.25, 0.5, 1, 2 and 4 s, and later ones stay at 4. Jitter is applied after
// the cap, so the longest wait is 4.8 s.
double DisconnectsRecovery::RetryDelay(int failedTries, double jitter) {
    if (failedTries <= 0) return 0;
    double delay = RETRY_DELAY_MIN;
    for (int i = 1; i < failedTries && delay < RETRY_DELAY_MAX; ++i)
        delay *= 2;
    return std::min(delay, RETRY_DELAY_MAX) * (1 + RETRY_JITTER * std::clamp(jitter, -1.0, 1.0));
}

// ---- noticing a drop ----

bool DisconnectsRecovery::RepeatedFailure() const {
    const RoomClient* client = room.Client();
    return client && client->UnreachableAttempts() > 1;
}

void DisconnectsRecovery::OnStateChanged(ClientState from, ClientState to) {
    if (to != ClientState::Disconnected) return;
    const RoomClient* client = room.Client();
    if (!RepeatedFailure())
        Log::Info("OnStateChanged from {} to {}, PeerState={}", platform::ToString(from),
                  platform::ToString(to),
                  platform::ToString(client ? client->State() : ClientState::Disconnected));
    // Set after a failed recovery request too, which is what keeps the retries going; nextTryAt
    // holds them back.
    pendingAction = true;
}

// A drop while a recovery request is in flight is that request's failure and returns early. Only a
// drop outside recovery records the cause and whether the client was in a room.
void DisconnectsRecovery::OnDisconnected(DisconnectCause cause) {
    lastRoomRejoinCalled = false;
    if (rejoinCalled) {
        rejoinCalled = false;
        RequestFailed("Rejoin failed, client disconnected", cause);
        return;
    }
    if (reconnectCalled) {
        reconnectCalled = false;
        RequestFailed("Reconnect failed, client disconnected", cause);
        return;
    }
    const RoomClient* client = room.Client();
    lastDisconnectCause = cause;
    // During this callback the client still holds the room it just lost.
    wasInRoom = client && client->CurrentRoom() != nullptr;
    if (client && client->State() == ClientState::Disconnected) pendingAction = true;
}

void DisconnectsRecovery::RequestFailed(std::string_view line, DisconnectCause cause) {
    // While the service is down a request fails within milliseconds: without a pause the next
    // frame would ask again, about 60 times a second, each time logged.
    if (line != lastFailureLogged) Log::Error("{}", line);
    // Keeps a view and not a copy, so callers must pass string literals.
    lastFailureLogged = line;
    // Leaves before counting, so a deliberate disconnect does not lengthen the delay.
    if (cause == DisconnectCause::DisconnectByClientLogic) return;  // nothing is retried
    if (++failedTries == 1) Log::Info("room service unreachable, retrying");
    const double jitter = std::uniform_real_distribution<double>(-1, 1)(Helper::rng);
    // Unscaled time lets the wait run out even while game time is slowed or stopped.
    nextTryAt = engine().time.unscaledTime + RetryDelay(failedTries, jitter);
}

// Called for a refused join as well, since a refusal also shows that the service answers.
void DisconnectsRecovery::ServiceReached() {
    if (failedTries > 0) Log::Info("room service reached");
    failedTries = 0;
    nextTryAt = 0;
    lastFailureLogged = {};
}

void DisconnectsRecovery::OnUpdate() {
    if (!IsInstance()) return;
    // The program's client can be installed, replaced or removed while this component lives, so
    // the comparison is made each frame.
    if (RoomClient* client = RoomClient::Current(); client != room.Client()) {
        if (client)
            Listen(*client);
        else
            room.Clear();
    }
    // The flag stays set during the wait, so the drop is handled on the first frame at or after
    // nextTryAt.
    if (!pendingAction || engine().time.unscaledTime < nextTryAt) return;
    // Cleared before the handling, so a drop reported from inside it sets the flag anew and is not
    // lost.
    pendingAction = false;
    HandleDisconnect();
}

// ---- handling it ----

void DisconnectsRecovery::HandleDisconnect() {
    RoomClient* client = room.Client();
    if (!client) return;
    if (client->LastDisconnectCause() == DisconnectCause::DisconnectByClientLogic) {
        // Disconnect() was asked for: undoing it would make it impossible to go offline.
        Log::Info("Disconnected by the client: nothing to recover");
    } else if (wasInRoom) {
        CheckAndRejoin();
    } else {
        // Takes the client's answer: a request it refused must not count as in flight.
        reconnectCalled = client->Reconnect();
    }
    lastDisconnectCause = DisconnectCause::None;
    // With this cleared, the try after a failed reconnect-and-rejoin is a plain reconnect, and
    // OnConnectedToMaster then asks for the last room by name.
    wasInRoom = false;
}

void DisconnectsRecovery::CheckAndRejoin() {
    RoomClient& client = *room.Client();
    const platform::Room* lost = client.LastRoom();
    // Stays 0 when the client has no last room; Choose then returns before using it, unless the
    // checks are skipped.
    int localActor = 0;
    if (lost)
        for (const auto& [actor, player] : lost->players)
            if (player.isLocal) localActor = actor;
    if (Choose(lost, localActor, skipRejoinChecks, persistenceEnabled, minTimeRequiredToRejoin) ==
        Recovery::Reconnect)
        reconnectCalled = client.Reconnect();
    else
        rejoinCalled = client.ReconnectAndRejoin();
}

// ---- completion ----

void DisconnectsRecovery::OnConnectedToMaster() {
    ServiceReached();
    // A connection that recovery did not ask for ends here, without an event or a rejoin.
    if (!reconnectCalled) return;
    Log::Info("Reconnect successful");
    OnReconnection.Raise();
    reconnectCalled = false;
    // Fetched only after the event, because listeners run inside Raise and may change the client.
    RoomClient* client = room.Client();
    if (!client) return;  // a listener of OnReconnection uninstalled the client
    const std::string lastRoomName = GameConstants::LastRoomName.Get();
    // Without a seat there the client refuses the rejoin itself: nothing to ask for.
    if (client->HoldsSeatIn(lastRoomName) && client->RejoinRoom(lastRoomName)) {
        lastRoomRejoinCalled = true;
        Log::Info("Rejoin Room");
    }
}

void DisconnectsRecovery::OnJoinedRoom() {
    ServiceReached();
    // Ordinary joins stop here, so OnRejoinRoomSuccess is raised only for recovery.
    if (!rejoinCalled && !lastRoomRejoinCalled) return;
    if (rejoinCalled) Log::Info("Rejoin successful");
    rejoinCalled = lastRoomRejoinCalled = false;
    OnRejoinRoomSuccess.Raise();
}

void DisconnectsRecovery::OnJoinRoomFailed(int code, const std::string& message) {
    ServiceReached();
    lastRoomRejoinCalled = false;
    // Copied so that the flags are already reset when listeners of the event run, as they may
    // start a new request.
    const bool wasRejoin = rejoinCalled;
    rejoinCalled = false;
    if (wasRejoin)
        Log::Error("Quick rejoin failed with error code: {} & error message: {}", code, message);
    OnRejoinRoomFailed.Raise();
}

// ---- lifecycle ----

void DisconnectsRecovery::Listen(RoomClient& client) {
    room.Attach(&client);
    room.Add(client.stateChanged,
             [this](ClientState from, ClientState to) { OnStateChanged(from, to); });
    room.Add(client.disconnected, [this](DisconnectCause cause) { OnDisconnected(cause); });
    room.Add(client.connectedToMaster, [this] { OnConnectedToMaster(); });
    room.Add(client.joinedRoom, [this] { OnJoinedRoom(); });
    room.Add(client.joinRoomFailed,
             [this](int code, const std::string& message) { OnJoinRoomFailed(code, message); });
}

void DisconnectsRecovery::OnCreate() {
    platform::ClaimSingleInstance(Instance, this);
}

void DisconnectsRecovery::OnEnable() {
    // A second copy of the component fails this test and never listens. With no client installed
    // yet, OnUpdate starts listening later.
    if (!IsInstance()) return;
    if (RoomClient* client = RoomClient::Current()) Listen(*client);
}

void DisconnectsRecovery::OnDisable() {
    if (!IsInstance()) return;
    room.Clear();
}

void DisconnectsRecovery::OnDestroy() {
    platform::ReleaseSingleInstance(Instance, this);
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(
    Korvane::DisconnectsRecovery, DisconnectsRecovery,
    f.Field("skipRejoinChecks", &Korvane::DisconnectsRecovery::skipRejoinChecks),
    f.Field("persistenceEnabled", &Korvane::DisconnectsRecovery::persistenceEnabled),
    f.Field("minTimeRequiredToRejoin", &Korvane::DisconnectsRecovery::minTimeRequiredToRejoin));
