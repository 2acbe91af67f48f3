/*
 * Connects to the room service, starts and joins races, and keeps the list of open rooms. OnStart
 * connects; after that, callbacks subscribed in Listen update the shared state, and OnUpdate joins
 * the lobby when lobbyWanted is set and the client is idle on the master. Room searches and
 * creations go through RaceRoomOptions, so they share the same limits. When the app leaves the
 * foreground, the master role is offered to another player. The lifecycle methods do nothing on a
 * copy that is not the claimed instance.
 */
#include "network/MultiplayerManager.h"

#include "core/GameConstants.h"
#include "core/GameEnums.h"
#include "platform/device/ApplicationEvents.h"
#include "platform/device/Connectivity.h"
#include "platform/device/Toast.h"
#include "platform/engine/Log.h"
#include "platform/engine/SingleInstance.h"
#include "platform/prefabs/ComponentRegistry.h"

#include <algorithm>

namespace Korvane {

using platform::ClientState;
using platform::RoomClient;
using platform::RoomProperties;

// False without a client too, so callers that pass this test use Client() without another null
// check.
bool MultiplayerManager::IsConnected() const {
    RoomClient* client = Client();
    return client && client->IsConnected();
}

void MultiplayerManager::ConnectToServer() {
    RoomClient* client = Client();
    if (!client) {
        platform::Log::Error("ConnectToServer: no room client installed");
        return;
    }
    // Repeated calls are harmless once connected. The settings below are made before Connect so
    // that they are in place when it starts.
    if (client->IsConnected()) return;
    client->automaticallySyncScene = true;
    client->appVersion = gameVersion;
    client->Connect();
}

platform::RoomOptions MultiplayerManager::RaceRoomOptions(
    const RoomProperties& roomProperties, const std::vector<std::string>& lobbyProperties) {
    platform::RoomOptions options;
    options.maxPlayers = MAX_PLAYERS;
    options.playerTtl = PLAYER_TTL;
    options.emptyRoomTtl = EMPTY_ROOM_TTL;
    options.cleanupCacheOnLeave = true;
    // A private race is kept out of the list, and OnRoomListUpdate skips rooms that are not
    // visible.
    options.isVisible = GameEnums::raceItem != RaceItem::PrivateRace;
    options.isOpen = true;
    options.customProperties = roomProperties;
    options.lobbyKeys = lobbyProperties;
    return options;
}

// With no code set the name stays empty, and the choice of a name is left to the room client.
std::optional<std::string> MultiplayerManager::RoomName() {
    if (GameConstants::UniqueRoomCode.empty()) return std::nullopt;
    return GameConstants::UniqueRoomCode;
}

void MultiplayerManager::UseJoinTicket(const std::string& ticket) {
    // Nothing is sent here: the ticket waits on this client object, so set it before joining, and
    // again if the client is replaced.
    if (platform::RoomClient* client = Client()) client->joinTicket = ticket;
}

bool MultiplayerManager::JoinRandomRoom(const RoomProperties& roomProperties,
                                        const std::vector<std::string>& lobbyProperties) {
    if (!IsConnected()) return false;
    // Kept before the request goes out, because OnJoinRandomFailed creates a room from them if the
    // search fails.
    customRoomProperties = roomProperties;
    customLobbyProperties = lobbyProperties;
    // A private race must not land in a stranger's room, so it skips the search and creates its
    // own.
    if (GameEnums::raceItem == RaceItem::PrivateRace)
        return CreateRoom(roomProperties, lobbyProperties);
    // Join-then-create would let two equal searches at the same moment each make a room: the
    // service finds or creates under one lock instead.
    return Client()->JoinRandomOrCreateRoom(RaceRoomOptions(roomProperties, lobbyProperties),
                                            RoomName());
}

bool MultiplayerManager::CreateRoom(const RoomProperties& roomProperties,
                                    const std::vector<std::string>& lobbyProperties) {
    if (!IsConnected()) return false;
    return Client()->CreateRoom(RoomName(), RaceRoomOptions(roomProperties, lobbyProperties));
}

bool MultiplayerManager::JoinRoomWithName(const std::string& roomName) {
    RoomClient* client = Client();
    return client && client->JoinRoom(roomName);
}

bool MultiplayerManager::IsRoomExists(const std::string& roomName) const {
    return std::find(currentRoomList.begin(), currentRoomList.end(), roomName) !=
           currentRoomList.end();
}

// ---- reactions ----

void MultiplayerManager::OnRoomListUpdate(const std::vector<platform::RoomInfo>& rooms) {
    // Each update is applied as a change to the list: rooms it does not mention stay as they were.
    // With A and B listed, an update saying that A is closed leaves B.
    for (const platform::RoomInfo& info : rooms) {
        const auto listed = std::find(currentRoomList.begin(), currentRoomList.end(), info.name);
        if (info.isOpen && info.isVisible && !info.removedFromList) {
            // An open room can be reported again, for instance when its properties change; its
            // name is kept once.
            if (listed != currentRoomList.end()) continue;
            currentRoomList.push_back(info.name);
            platform::Log::Info("Room Added: {}", info.name);
        } else if (listed != currentRoomList.end()) {
            currentRoomList.erase(listed);
        }
    }
}

void MultiplayerManager::OnJoinRandomFailed(const std::string& message) {
    platform::Log::Info("Random Room Joined Failed: {}", message);
    // Without lobby properties from an earlier search there is nothing to create from, and the
    // failure is only logged.
    if (customRoomProperties && !customLobbyProperties.empty())
        CreateRoom(*customRoomProperties, customLobbyProperties);
}

// Does nothing outside a room or when no other active player is left in it.
void MultiplayerManager::HandOverMasterClient() {
    RoomClient* client = Client();
    if (!client || !client->InRoom()) return;
    const platform::Room& current = *client->CurrentRoom();
    // An inactive player cannot act as master: the first one still in the room takes it.
    for (const auto& [actor, player] : current.players) {
        if (actor == client->LocalActorNumber() || player.isInactive) continue;
        client->SetMasterClient(actor);
        // Sent at once, since a paused app may not get another frame in which to send it.
        client->SendOutgoingCommands();
        return;
    }
}

// Acts only on the way out: coming back does not reclaim the role. Losing focus and being paused
// can both arrive for one switch, and either is enough.
void MultiplayerManager::OnApplicationPause(bool paused) {
    if (paused && IsActiveAndEnabled()) HandOverMasterClient();
}

void MultiplayerManager::OnApplicationFocus(bool focused) {
    if (!focused && IsActiveAndEnabled()) HandOverMasterClient();
}

void MultiplayerManager::Listen(RoomClient& client) {
    room.Attach(&client);
    lobbyWanted = true;  // a client that reached the master before this came up
    room.Add(client.connectedToMaster, [this] { lobbyWanted = true; });
    room.Add(client.roomListUpdated,
             [this](const std::vector<platform::RoomInfo>& rooms) { OnRoomListUpdate(rooms); });
    room.Add(client.joinedLobby, [this] {
        // A fresh full list follows; names from an earlier lobby visit are stale.
        currentRoomList.clear();
    });
    room.Add(client.joinedRoom, [this] {
        lobbyWanted = false;
        if (const platform::Room* current = Client() ? Client()->CurrentRoom() : nullptr) {
            // DisconnectsRecovery reads this name after a plain reconnect to ask for the same room
            // again.
            GameConstants::LastRoomName = current->name;
            platform::Log::Info("Room Joined: {}", current->name);
        }
    });
    room.Add(client.joinRandomFailed,
             [this](int, const std::string& message) { OnJoinRandomFailed(message); });
    room.Add(client.createRoomFailed, [](int, const std::string& message) {
        platform::Log::Error("Room creation failed: {}", message);
    });
    room.Add(client.joinRoomFailed, [](int, const std::string& message) {
        platform::Log::Info("Room Joined Failed: {}", message);
    });
    room.Add(client.disconnected, [this](platform::DisconnectCause cause) {
        // Cleared because the lobby cannot be joined while offline; reaching the master sets it
        // again.
        lobbyWanted = false;
        // Only the first of a series of attempts that find the service down.
        if (Client() && Client()->UnreachableAttempts() > 1) return;
        platform::Log::Error("Disconnect due to cause of: {}", platform::ToString(cause));
    });
}

// ---- lifecycle ----

void MultiplayerManager::OnCreate() {
    platform::ClaimSingleInstance(Instance, this);
}

void MultiplayerManager::OnEnable() {
    if (!IsInstance()) return;
    // The client may not be installed yet, in which case OnUpdate subscribes once it appears.
    if (RoomClient* client = Client()) Listen(*client);
    pauseListener = platform::ApplicationEvents::paused.Subscribe(
        [this](bool paused) { OnApplicationPause(paused); });
    focusListener = platform::ApplicationEvents::focusChanged.Subscribe(
        [this](bool focused) { OnApplicationFocus(focused); });
}

void MultiplayerManager::OnStart() {
    if (!IsInstance()) return;
    // Checked once. If the device is offline here, this class makes no later attempt by itself, so
    // connecting then needs another call to ConnectToServer.
    if (platform::Connectivity::Current().Reachability() !=
        platform::InternetReachability::NotReachable)
        ConnectToServer();
    else
        platform::Toast::Show("No Internet Connection");
}

void MultiplayerManager::OnUpdate() {
    if (!IsInstance()) return;
    RoomClient* client = Client();
    if (client != room.Client()) {
        // The program's client was installed (or replaced) after this component came up.
        if (client)
            Listen(*client);
        else
            room.Clear();
    }
    // Joining the lobby waits for the frame after the master answered, so that a rejoin asked
    // for in the same callback goes first; it is done once nothing else is in flight.
    if (lobbyWanted && client && client->State() == ClientState::ConnectedToMaster) {
        // Cleared before the call so that the lobby is asked for once per connection and not every
        // frame.
        lobbyWanted = false;
        client->JoinLobby();
    } else if (lobbyWanted && client && (client->InLobby() || client->InRoom())) {
        lobbyWanted = false;
    }
}

void MultiplayerManager::OnDisable() {
    if (!IsInstance()) return;
    // The subscribed lambdas capture `this`, so they must be gone before the component is;
    // OnEnable subscribes afresh.
    room.Clear();
    platform::ApplicationEvents::paused.Unsubscribe(pauseListener);
    platform::ApplicationEvents::focusChanged.Unsubscribe(focusListener);
    pauseListener = focusListener = 0;
}

void MultiplayerManager::OnDestroy() {
    platform::ReleaseSingleInstance(Instance, this);
}

}  // namespace Korvane

// Makes gameVersion settable from the scene; ConnectToServer passes it on as the client's
// appVersion.
KV_REGISTER_COMPONENT_AS(Korvane::MultiplayerManager, MultiplayerManager,
                         f.Field("gameVersion", &Korvane::MultiplayerManager::gameVersion));
