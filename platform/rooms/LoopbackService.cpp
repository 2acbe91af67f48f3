/*
 * Plays the room service for backends in the same process and answers through each client's
 * Deliver. Join and Send are routed either to the lobby, a map kept here, or to the room that
 * holds the client, and rooms talk back through the hooks they were built with. What the lobby was
 * last told is mirrored in `listed`, so an unchanged room causes no traffic. A room that closes
 * stays in the map until Sweep erases it, and Sweep runs after the call into the room has
 * returned, so a room is not destroyed in the middle of its own method.
 */
#include "platform/rooms/LoopbackService.h"

#include "platform/engine/FrameProfiler.h"
#include "platform/rooms/LoopbackBackend.h"
#include "platform/rooms/RoomProtocol.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace platform {

using namespace rooms;

LoopbackService::LoopbackService(Engine& e, Options o) : engine(e), options(o) {
    hook = engine.AddHook(EnginePhase::Input, [this] { Tick(); });
}

LoopbackService::~LoopbackService() {
    // The hook captures this, so it has to be gone before the service is.
    engine.RemoveHook(hook);
    for (LoopbackBackend* client : clients)
        client->ServiceGone();
}

double LoopbackService::NowMs() const {
    return engine.time.unscaledTime * 1000.0;
}

// Passing through 64 bits makes the clock wrap modulo 2^32 instead of converting an out-of-range
// double. With the default start, 2.5 s of simulated time gives 1000000 + 2500 = 1002500.
uint32_t LoopbackService::ServerTime() const {
    return options.serverClockAtStart +
           static_cast<uint32_t>(static_cast<uint64_t>(std::floor(NowMs())));
}

// Adds up connections, not people: a client with both a lobby and a room connection counts twice.
// Two in the lobby and three connected in one room give 5 players and 1 room.
Online LoopbackService::Counts() const {
    rooms::Online counts;
    counts.players = static_cast<int>(lobby.size());
    for (const auto& [id, room] : rooms)
        counts.players += room->ConnectedCount();
    counts.rooms = static_cast<int>(rooms.size());
    return counts;
}

void LoopbackService::SetOnline(bool up) {
    if (up == online) return;
    online = up;
    if (up) return;
    // Clients are told before the rooms shut down, because RoomOf finds a client only while his
    // room still remembers him.
    for (LoopbackBackend* client : clients) {
        if (lobby.count(client)) client->Deliver(Closed{Channel::Lobby, wsclose::SERVER_SHUTDOWN});
        if (RoomOf(client)) client->Deliver(Closed{Channel::Room, wsclose::SERVER_SHUTDOWN});
    }
    for (auto& [id, room] : rooms)
        room->Shutdown();
    rooms.clear();
    lobby.clear();
    listed.clear();
}

void LoopbackService::Attach(LoopbackBackend* client) {
    clients.push_back(client);
}

// Closes without notifying, since the client is going away. Abort is not a consented leave, so his
// player may stay in the room as inactive until its time-to-live ends.
void LoopbackService::Detach(LoopbackBackend* client) {
    Close(client, Channel::Lobby, CloseMode::Abort, false);
    Close(client, Channel::Room, CloseMode::Abort, false);
    std::erase(clients, client);
}

void LoopbackService::Connect(LoopbackBackend* client) {
    if (online)
        client->Deliver(Connected{});
    else
        client->Deliver(ConnectFailed{"the room service is down"});
}

void LoopbackService::Join(LoopbackBackend* client, Channel channel, const MatchRequest& request) {
    if (!online) {
        client->Deliver(JoinFailed{channel, 0, "the room service is down", true});
        return;
    }
    if (channel == Channel::Lobby) {
        // An empty version means no filter, so this client sees rooms of all versions. Joining the
        // lobby again replaces the filter and sends a fresh list.
        lobby[client] = request.appVersion.empty() ? std::nullopt
                                                   : std::optional<std::string>(request.appVersion);
        SendList(client);
        return;
    }
    // Keeps a client in one room at a time. The old room is left even if the join that follows
    // fails.
    Close(client, Channel::Room, CloseMode::Consented, false);
    JoinRoom(client, request);
    Sweep();
}

void LoopbackService::Fail(LoopbackBackend* client, int code, std::string message) {
    client->Deliver(JoinFailed{Channel::Room, code, std::move(message), false});
}

void LoopbackService::JoinRoom(LoopbackBackend* client, const MatchRequest& request) {
    using Method = MatchRequest::Method;
    const auto join = [&](LoopbackRoom& room) {
        room.Join(client, request.nickname, request.playerProps);
    };
    switch (request.method) {
        case Method::JoinRandom:
        case Method::JoinOrCreate: {
            if (LoopbackRoom* room = FindMatch(request)) return join(*room);
            if (request.method == Method::JoinRandom)
                return Fail(client, matchmaking::NO_MATCH, "no rooms found with provided criteria");
            // JoinOrCreate found no match and goes on as Create. If the request names a room that
            // exists but did not match, it ends in NAME_TAKEN.
            [[fallthrough]];
        }
        case Method::Create: {
            std::string id;
            if (request.roomName) {
                id = *request.roomName;
                if (rooms.count(id))
                    return Fail(client, matchmaking::NAME_TAKEN,
                                fmt::format("room name \"{}\" is taken", id));
            } else {
                // Skips names that are already in use. CreateRoom advances the same counter for
                // the room's order, so generated names have gaps: the first is loop00001 with
                // order 2, the next loop00003.
                do
                    id = fmt::format("loop{:05d}", ++nextRoom);
                while (rooms.count(id));
            }
            return join(CreateRoom(request, id));
        }
        case Method::JoinByName: {
            LoopbackRoom* room = nullptr;
            if (auto it = rooms.find(request.roomName.value_or("")); it != rooms.end())
                room = it->second.get();
            if (!room || !room->Joinable())
                return Fail(client, matchmaking::ROOM_UNAVAILABLE,
                            fmt::format("room \"{}\" not found, closed or full",
                                        request.roomName.value_or("")));
            return join(*room);
        }
        case Method::Rejoin: {
            const std::string& token = request.reconnectionToken;
            // The token starts with the room id, up to the first colon: "loop00001:x" leads to
            // loop00001. Without a colon the whole token is looked up.
            auto it = rooms.find(token.substr(0, token.find(':')));
            if (it == rooms.end() || it->second->IsClosed())
                return Fail(client, matchmaking::ROOM_UNAVAILABLE, "room not found");
            if (const int code = it->second->Rejoin(client, token))
                return Fail(client, code, "reconnection token invalid or expired");
            return;
        }
        case Method::Lobby:
            return;
    }
}

// The map is sorted by name, so the oldest room is picked by its order: "zeta" with order 1 wins
// over "alpha" with order 4.
LoopbackRoom* LoopbackService::FindMatch(const MatchRequest& request) {
    LoopbackRoom* best = nullptr;
    for (auto& [id, room] : rooms)
        if (room->Matches(request) && (!best || room->Order() < best->Order())) best = room.get();
    return best;
}

LoopbackRoom& LoopbackService::CreateRoom(const MatchRequest& request, const std::string& roomId) {
    auto room = std::make_unique<LoopbackRoom>(roomId, ++nextRoom, request.appVersion,
                                               request.options, MakeHooks(roomId));
    // The map holds the room by pointer, so the returned reference stays valid as other rooms come
    // and go.
    return *rooms.emplace(roomId, std::move(room)).first->second;
}

LoopbackRoom::Hooks LoopbackService::MakeHooks(const std::string& roomId) {
    LoopbackRoom::Hooks hooks;
    hooks.send = [](LoopbackBackend* client, ServerMessage message) {
        client->Deliver(Inbound{Channel::Room, std::move(message)});
    };
    hooks.seat = [](LoopbackBackend* client, const std::string& id, const std::string& token) {
        client->Deliver(Seated{Channel::Room, id, token});
    };
    hooks.now = [this] { return NowMs(); };
    hooks.serverTime = [this] { return ServerTime(); };
    // The id is captured by value because the caller's string may be a local that ends before the
    // room does.
    hooks.listingChanged = [this, roomId] { ListingChanged(roomId); };
    hooks.online = [this] { return Counts(); };
    return hooks;
}

// Passes over closed rooms that are not swept yet, and gives null for a client in no room.
LoopbackRoom* LoopbackService::RoomOf(LoopbackBackend* client) {
    for (auto& [id, room] : rooms)
        if (!room->IsClosed() && room->HasClient(client)) return room.get();
    return nullptr;
}

void LoopbackService::Send(LoopbackBackend* client, Channel channel, const ClientRequest& request) {
    if (!online) return;
    if (channel == Channel::Lobby) {
        if (!lobby.count(client)) return;
        if (std::holds_alternative<TimeRequest>(request)) {
            // Request and answer share one simulated instant, so the client's own clock reading
            // fills both fields: at 2500.7 ms with an offset of 40 it is 2540.
            const double now = std::floor(NowMs()) + client->clockOffsetMs;
            client->Deliver(Inbound{Channel::Lobby, TimeReply{ServerTime(), now, now}});
        } else if (std::holds_alternative<OnlineRequest>(request)) {
            client->Deliver(Inbound{Channel::Lobby, Counts()});
        } else {
            client->Deliver(Inbound{
                Channel::Lobby, RoomError{error::UNKNOWN_TYPE, static_cast<int>(TypeOf(request)),
                                          "unknown message type"}});
        }
        return;
    }
    if (LoopbackRoom* room = RoomOf(client)) room->Handle(client, request);
    Sweep();
}

void LoopbackService::Close(LoopbackBackend* client, Channel channel, CloseMode mode, bool notify) {
    if (channel == Channel::Lobby) {
        if (lobby.erase(client) && notify)
            client->Deliver(Closed{Channel::Lobby, wsclose::CONSENTED});
        return;
    }
    LoopbackRoom* room = RoomOf(client);
    if (!room) return;
    // Inactive and Abort are the same to the room, neither being consented; they differ only in
    // the close code the client gets.
    room->Leave(client, mode == CloseMode::Consented);
    if (notify) {
        const int code = mode == CloseMode::Consented  ? wsclose::CONSENTED
                         : mode == CloseMode::Inactive ? wsclose::NORMAL
                                                       : wsclose::ABNORMAL;
        client->Deliver(Closed{Channel::Room, code});
    }
    Sweep();
}

void LoopbackService::QueryOnline(LoopbackBackend* client) {
    if (online) client->Deliver(Inbound{Channel::Lobby, Counts()});
}

void LoopbackService::Tick() {
    KV_PROFILE_SCOPE("LoopbackService::Tick");
    if (!online) return;
    const double now = NowMs();
    for (auto& [id, room] : rooms)
        room->Expire(now);
    // Expire may close rooms, and erasing them inside the loop would invalidate its iterator.
    Sweep();
}

// ListingChanged ignores an id that has left the map, so a room has to report its removal from the
// list before it is swept.
void LoopbackService::Sweep() {
    std::erase_if(rooms, [](const auto& entry) { return entry.second->IsClosed(); });
}

void LoopbackService::ListingChanged(const std::string& roomId) {
    auto it = rooms.find(roomId);
    // Also covers a call made during the room's constructor, before CreateRoom has stored it.
    if (it == rooms.end()) return;
    const LoopbackRoom& room = *it->second;
    const RoomInfo info = room.Listing();
    const auto wants = [&](const std::optional<std::string>& filter) {
        return !filter || *filter == room.AppVersion();
    };
    if (info.removedFromList) {
        // The lobby never heard of this room, or was already told it is gone.
        if (!listed.erase(roomId)) return;
        for (const auto& [client, filter] : lobby)
            if (wants(filter)) client->Deliver(Inbound{Channel::Lobby, RoomListRemove{roomId}});
        return;
    }
    auto known = listed.find(roomId);
    if (known != listed.end() && known->second == info) return;
    listed[roomId] = info;
    for (const auto& [client, filter] : lobby)
        if (wants(filter)) client->Deliver(Inbound{Channel::Lobby, RoomListUpdate{info}});
}

void LoopbackService::SendList(LoopbackBackend* client) {
    const std::optional<std::string>& filter = lobby[client];
    RoomList list;
    for (const auto& [id, info] : listed)
        if (!filter || info.appVersion == filter) list.entries.push_back(info);
    client->Deliver(Inbound{Channel::Lobby, std::move(list)});
}

}  // namespace platform
