/*
 * Plays the service's side of one room: it keeps the players, master, properties, objects and
 * cached messages, and tells clients of changes through the hooks. Handle takes a request, finds
 * its sender and runs one handler; a thrown Refusal becomes a RoomError for that client alone.
 * Handlers check first and change the room after, so a refused request leaves it as it was. Join,
 * Rejoin, Leave and Expire move players between active, inactive and removed. Nothing here sets a
 * timer, so the time limits take effect only when Expire is called.
 */
#include "platform/rooms/LoopbackRoom.h"

#include "platform/engine/Overloaded.h"
#include "platform/rooms/LoopbackBackend.h"
#include "platform/rooms/NetworkObject.h"
#include "platform/rooms/RoomProtocol.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace platform {

using namespace rooms;

namespace {

// These are the values RaiseEvent carries in receivers, so they must stay in step with its 0 to 3
// check. OnRpc translates its own targets into them before calling Deliver.
constexpr int RECEIVERS_OTHERS = 0;
constexpr int RECEIVERS_ALL = 1;
constexpr int RECEIVERS_MASTER = 2;
constexpr int RECEIVERS_ACTORS = 3;

}  // namespace

// props copies from the options member, not from the parameter, which has been moved from by then.
// That needs options to be declared before props in the class.
LoopbackRoom::LoopbackRoom(std::string roomId, uint64_t creationOrder, std::string version,
                           RoomOptions roomOptions, Hooks roomHooks)
    : id(std::move(roomId)),
      order(creationOrder),
      appVersion(std::move(version)),
      options(std::move(roomOptions)),
      hooks(std::move(roomHooks)),
      props(options.customProperties) {}

// Inactive players keep their seats and count here: with maxPlayers 4, two active and two inactive
// players make the room full. A maxPlayers of 0 means no limit.
bool LoopbackRoom::Joinable() const {
    const bool full =
        options.maxPlayers > 0 && static_cast<int>(players.size()) >= options.maxPlayers;
    return !closed && options.isOpen && !full;
}

// An expected property has to be among the lobby keys as well as equal. A search on a key that the
// room has set but not listed finds nothing, even if the value is right.
bool LoopbackRoom::Matches(const MatchRequest& request) const {
    if (!Joinable() || !options.isVisible) return false;
    // As with every matching value, a search without a version matches any.
    if (!request.appVersion.empty() && request.appVersion != appVersion) return false;
    if (request.expectedMaxPlayers && *request.expectedMaxPlayers != options.maxPlayers)
        return false;
    const auto& listed = options.lobbyKeys;
    for (const auto& [key, value] : request.expected) {
        if (std::find(listed.begin(), listed.end(), key) == listed.end()) return false;
        auto it = props.find(key);
        if (it == props.end() || !it->second.JsonEquals(value)) return false;
    }
    return true;
}

// The counter grows with each token of the room, so a player's new token always differs from the
// old one. Room "abc", actor 2 and a counter going from 4 to 5 give "abc:2:5".
std::string LoopbackRoom::NewToken(int actor) {
    return fmt::format("{}:{}:{}", id, actor, ++nextToken);
}

// Does not check Joinable; the caller has to. The player is stored and the master settled before
// the snapshot is made, so the newcomer finds itself and the right master in it, and the others
// get only the PlayerJoined.
void LoopbackRoom::Join(Client client, const std::string& nickname,
                        const RoomProperties& playerProps) {
    Player p;
    p.actor = ++nextActor;
    p.client = client;
    p.token = NewToken(p.actor);
    p.nickname = nickname;
    p.props = playerProps;
    const Player& added = players.emplace(p.actor, std::move(p)).first->second;
    emptyUntil.reset();
    // 0 stands for no master, which is the case for the first player and when everybody else is
    // inactive.
    if (master == 0) master = added.actor;
    hooks.seat(client, id, added.token);
    SendTo(added, MakeSnapshot(added, false));
    Broadcast(PlayerJoined{{added.actor, added.nickname, added.props, true}}, client);
    hooks.listingChanged();
}

// Returns 0 on success, otherwise the matchmaking error code. The seat keeps its actor number,
// nickname and properties, but gets a new token, so each token can bring a player back only once.
int LoopbackRoom::Rejoin(Client client, const std::string& token) {
    auto it = std::find_if(players.begin(), players.end(),
                           [&](const auto& entry) { return entry.second.token == token; });
    // Checked before the token, because closing clears the players and each seat would otherwise
    // be reported as expired.
    if (closed) return matchmaking::ROOM_UNAVAILABLE;
    if (it == players.end() || it->second.active()) return matchmaking::SEAT_EXPIRED;
    Player& p = it->second;
    p.client = client;
    p.token = NewToken(p.actor);
    p.inactiveUntil = std::numeric_limits<double>::infinity();
    emptyUntil.reset();
    const int oldMaster = master;
    if (master == 0) master = p.actor;
    hooks.seat(client, id, p.token);
    SendTo(p, MakeSnapshot(p, true));
    Broadcast(PlayerRejoined{p.actor}, client);
    // The returning client already has the new master in its snapshot, so only the others are
    // told.
    if (oldMaster != master) AnnounceMaster(oldMaster, client);
    return 0;
}

// A seat is held only if the client did not mean to leave and the room has a player time-to-live.
// A negative one holds it without limit; 60000 at time 5000 holds it until 65000. An unknown
// client is ignored.
void LoopbackRoom::Leave(Client client, bool consented) {
    Player* p = Find(client);
    if (!p) return;
    if (consented || options.playerTtl == 0 || closed) {
        RemovePlayer(p->actor);
        return;
    }
    p->client = nullptr;
    p->inactiveUntil = options.playerTtl < 0 ? std::numeric_limits<double>::infinity()
                                             : hooks.now() + options.playerTtl;
    const int actor = p->actor;
    // The seat is made inactive above, so the leaver cannot be chosen again. The new master is
    // announced before the PlayerInactive notice.
    if (master == actor) ReassignMaster();
    Broadcast(PlayerInactive{actor});
    CheckEmpty();
}

// Drops seats whose time is up, then closes the room if its empty time has run out. Both limits
// are inclusive: a seat held until 65000 goes at 65000.
void LoopbackRoom::Expire(double nowMs) {
    // Collected first, because RemovePlayer erases from players and would disturb the loop over
    // it.
    std::vector<int> expired;
    for (const auto& [actor, p] : players)
        if (!p.active() && p.inactiveUntil <= nowMs) expired.push_back(actor);
    // Removing one player can close the room, which clears the rest, so the flag is looked at
    // again each time.
    for (int actor : expired)
        if (!closed) RemovePlayer(actor);
    if (emptyUntil && nowMs >= *emptyUntil) {
        emptyUntil.reset();
        if (ConnectedCount() == 0) Close();
    }
}

// Unlike Close, this calls no hook, so neither clients nor the listing hear of it.
void LoopbackRoom::Shutdown() {
    closed = true;
    players.clear();
}

// ---- players, master, emptiness ----

LoopbackRoom::Player* LoopbackRoom::Find(Client client) {
    for (auto& [actor, p] : players)
        if (p.client == client) return &p;
    return nullptr;
}

bool LoopbackRoom::HasClient(Client client) const {
    return std::any_of(players.begin(), players.end(),
                       [&](const auto& entry) { return entry.second.client == client; });
}

int LoopbackRoom::ConnectedCount() const {
    return static_cast<int>(std::count_if(players.begin(), players.end(),
                                          [](const auto& entry) { return entry.second.active(); }));
}

// Everything the leave takes away goes out before the leave notice, so a client that reacts
// to the notice sees the room without that player.
void LoopbackRoom::RemovePlayer(int actor) {
    // Erased first, so the broadcasts below do not reach the player and ReassignMaster cannot pick
    // it. An actor already gone ends the call here.
    if (!players.erase(actor)) return;
    DropOwnedBy(actor);
    if (master == actor) ReassignMaster();
    Broadcast(PlayerLeft{actor});
    CheckEmpty();
    hooks.listingChanged();
}

// With cleanup on, the player's objects, the calls buffered on them, its other calls and its
// cached events all go, except events cached as global. With cleanup off, the objects stay with
// owner 0, which puts them under whoever is master, and the cache is left alone.
void LoopbackRoom::DropOwnedBy(int actor) {
    if (options.cleanupCacheOnLeave) {
        std::vector<int> owned;
        for (const ObjectRecord& o : objects)
            if (o.owner == actor) owned.push_back(o.viewId);
        // Works from a list of ids, since objects is changed inside the loop.
        for (int viewId : owned) {
            std::erase_if(objects, [&](const ObjectRecord& o) { return o.viewId == viewId; });
            std::erase_if(rpcs, [&](const RpcCall& c) { return c.viewId == viewId; });
            Broadcast(ObjectDestroyed{viewId, 0});
        }
        std::erase_if(events,
                      [&](const CachedEvent& e) { return !e.global && e.event.sender == actor; });
        std::erase_if(rpcs, [&](const RpcCall& c) { return c.sender == actor; });
        return;
    }
    for (ObjectRecord& o : objects) {
        if (o.owner != actor) continue;
        o.owner = 0;
        Broadcast(ObjectOwnerChanged{o.viewId, 0});
    }
}

// Takes the first active player in the order of players, or leaves 0 if there is none. The change
// is announced even then, though with nobody active it reaches no one.
void LoopbackRoom::ReassignMaster() {
    const int old = master;
    master = 0;
    for (const auto& [actor, p] : players) {
        if (p.active()) {
            master = actor;
            break;
        }
    }
    if (master != old) AnnounceMaster(old);
}

void LoopbackRoom::AnnounceMaster(int oldMaster, Client except) {
    Broadcast(MasterChanged{master, oldMaster}, except);
}

// No active player left: with an empty-room time-to-live of 0 the room goes at once, taking the
// inactive players' seats with it; otherwise it waits that long for someone to come back.
void LoopbackRoom::CheckEmpty() {
    if (closed || ConnectedCount() > 0) return;
    if (options.emptyRoomTtl > 0) {
        // Only the first call sets the deadline, so further departures of inactive players do not
        // extend it. With 30000 at time 1000 the room waits until 31000, and a Join or Rejoin
        // before then clears it.
        if (!emptyUntil) emptyUntil = hooks.now() + options.emptyRoomTtl;
        return;
    }
    Close();
}

void LoopbackRoom::Close() {
    if (closed) return;
    closed = true;
    players.clear();
    hooks.listingChanged();
}

// ---- delivery ----

void LoopbackRoom::SendTo(const Player& p, ServerMessage message) {
    if (p.active()) hooks.send(p.client, std::move(message));
}

// An empty except leaves nobody out, as inactive players are skipped anyway. hooks.send must not
// add or remove players, because the loop is still walking over them.
void LoopbackRoom::Broadcast(const ServerMessage& message, Client except) {
    for (const auto& [actor, p] : players)
        if (p.active() && p.client != except) hooks.send(p.client, message);
}

// The master gets its own message back when it sends to the master, and so does a sender who lists
// itself among the actors.
void LoopbackRoom::Deliver(const ServerMessage& message, const Player& from, int receivers,
                           const std::vector<int>& actors) {
    if (receivers == RECEIVERS_ALL) return Broadcast(message);
    if (receivers == RECEIVERS_OTHERS) return Broadcast(message, from.client);
    if (receivers == RECEIVERS_MASTER) {
        auto it = players.find(master);
        if (it != players.end()) SendTo(it->second, message);
        return;
    }
    // The set drops duplicates, so actors 3, 3, 5 get one message each. Unknown and inactive
    // actors are passed over without an error.
    for (int actor : std::set<int>(actors.begin(), actors.end())) {
        auto it = players.find(actor);
        if (it != players.end()) SendTo(it->second, message);
    }
}

// Holds what a client needs to build the room from nothing, so call it only after the player and
// master are up to date. Inactive players are included and marked as such. Lasting state added to
// the room has to be copied here too, or late joiners will miss it.
Snapshot LoopbackRoom::MakeSnapshot(const Player& p, bool rejoin) const {
    Snapshot s;
    s.roomId = id;
    s.actor = p.actor;
    s.rejoin = rejoin;
    s.master = master;
    s.maxPlayers = options.maxPlayers;
    s.playerTtl = options.playerTtl;
    s.emptyRoomTtl = options.emptyRoomTtl;
    s.isOpen = options.isOpen;
    s.isVisible = options.isVisible;
    s.autoSyncScene = options.autoSyncScene;
    s.cleanupCacheOnLeave = options.cleanupCacheOnLeave;
    s.lobbyKeys = options.lobbyKeys;
    s.props = props;
    for (const auto& [actor, q] : players)
        s.players.push_back({actor, q.nickname, q.props, q.active()});
    s.objects = objects;
    s.rpcs = rpcs;
    for (const CachedEvent& e : events)
        s.events.push_back(e.event);
    s.scene = scene;
    s.serverTime = hooks.serverTime();
    return s;
}

// A full room is listed as not open, although its own isOpen option is unchanged. Only properties
// named in the lobby keys are shown, and a lobby key without a value is left out.
RoomInfo LoopbackRoom::Listing() const {
    RoomInfo info;
    info.name = id;
    info.playerCount = static_cast<int>(players.size());
    info.maxPlayers = options.maxPlayers;
    const bool full = options.maxPlayers > 0 && info.playerCount >= options.maxPlayers;
    info.isOpen = options.isOpen && !full;
    info.isVisible = options.isVisible;
    info.removedFromList = !Listed();
    info.appVersion = appVersion;
    for (const std::string& key : options.lobbyKeys) {
        auto it = props.find(key);
        if (it != props.end()) info.customProperties.insert(*it);
    }
    return info;
}

// ---- requests ----

LoopbackRoom::Player* LoopbackRoom::Sender(Client client) {
    Player* p = Find(client);
    if (!p) throw Refusal{error::NO_SUCH_ACTOR, "not a player of this room"};
    return p;
}

void LoopbackRoom::Handle(Client client, const ClientRequest& request) {
    try {
        // Time and online requests are answered before the sender is looked up, so a client
        // without a seat here can make them too.
        if (std::holds_alternative<TimeRequest>(request)) {
            // Stamped on the clock's millisecond, so the estimate is exact, as the service is;
            // in the client's own clock, as a real client stamps its request and the reply.
            const double now = std::floor(hooks.now()) + client->clockOffsetMs;
            return hooks.send(client, TimeReply{hooks.serverTime(), now, now});
        }
        if (std::holds_alternative<OnlineRequest>(request))
            return hooks.send(client, hooks.online());
        Player& p = *Sender(client);
        // The two empty cases are never reached, but std::visit needs one for each request type.
        std::visit(Overloaded{
                       [&](const SetRoomProps& r) { OnSetRoomProps(p, r); },
                       [&](const SetPlayerProps& r) { OnSetPlayerProps(p, r); },
                       [&](const SetNickname& r) { OnSetNickname(p, r); },
                       [&](const SetMaster& r) { OnSetMaster(p, r); },
                       [&](const RaiseEvent& r) { OnRaiseEvent(p, r); },
                       [&](const RemoveCachedEvents& r) { OnRemoveCachedEvents(r); },
                       [&](const RpcRequest& r) { OnRpc(p, r); },
                       [&](const Instantiate& r) { OnInstantiate(p, r); },
                       [&](const Destroy& r) { OnDestroy(p, r); },
                       [&](const LoadScene& r) { OnLoadScene(p, r); },
                       [&](const SendState& r) { OnState(p, r); },
                       [&](const TimeRequest&) {},
                       [&](const OnlineRequest&) {},
                   },
                   request);
    } catch (const Refusal& refusal) {
        hooks.send(client,
                   RoomError{refusal.code, static_cast<int>(TypeOf(request)), refusal.message});
    }
}

// Works on a copy and swaps it in at the end, so a refusal leaves the table untouched. The limit
// applies to the resulting table, not to the number of changes, so overwriting existing keys works
// in a full table.
void LoopbackRoom::ApplyProps(RoomProperties& table, const RoomProperties& changes) {
    for (const auto& [key, value] : changes)
        if (key.empty() || key.size() > limits::MAX_KEY_BYTES)
            throw Refusal{error::BAD_PAYLOAD,
                          fmt::format("property key must be 1 to {} bytes", limits::MAX_KEY_BYTES)};
    RoomProperties next = table;
    ApplyPropertyChanges(next, changes);
    if (next.size() > limits::MAX_PROPS)
        throw Refusal{error::LIMIT,
                      fmt::format("properties limited to {} keys", limits::MAX_PROPS)};
    table = std::move(next);
}

// The sender gets the broadcast as well. The listing is refreshed only when a changed key is one
// of the lobby keys, as the others do not show in it.
void LoopbackRoom::OnSetRoomProps(Player& p, const SetRoomProps& r) {
    ApplyProps(props, r.changes);
    Broadcast(RoomPropsChanged{p.actor, r.changes});
    const bool relist = std::any_of(r.changes.begin(), r.changes.end(), [&](const auto& entry) {
        return std::find(options.lobbyKeys.begin(), options.lobbyKeys.end(), entry.first) !=
               options.lobbyKeys.end();
    });
    if (relist) hooks.listingChanged();
}

void LoopbackRoom::OnSetPlayerProps(Player& p, const SetPlayerProps& r) {
    ApplyProps(p.props, r.changes);
    Broadcast(PlayerPropsChanged{p.actor, r.changes});
}

void LoopbackRoom::OnSetNickname(Player& p, const SetNickname& r) {
    if (r.nickname.size() > limits::MAX_NICKNAME_BYTES)
        throw Refusal{error::BAD_PAYLOAD,
                      fmt::format("nickname longer than {} bytes", limits::MAX_NICKNAME_BYTES)};
    p.nickname = r.nickname;
    Broadcast(NicknameChanged{p.actor, r.nickname});
}

// Any active player may name the master; the expected master makes the hand-over fail when
// someone else changed it meanwhile.
void LoopbackRoom::OnSetMaster(Player&, const SetMaster& r) {
    if (r.expectedMaster && *r.expectedMaster != master)
        throw Refusal{error::MASTER_MISMATCH,
                      fmt::format("master is {}, not {}", master, *r.expectedMaster)};
    auto it = players.find(r.actor);
    if (it == players.end() || !it->second.active())
        throw Refusal{error::NO_SUCH_ACTOR,
                      fmt::format("actor {} is not active in the room", r.actor)};
    // Naming the present master succeeds without a notice. This comes after the checks, so a wrong
    // expected master is still refused: with master 2, a request expecting 1 fails.
    if (r.actor == master) return;
    const int old = master;
    master = r.actor;
    AnnounceMaster(old);
}

// Only checks that there is room for one more; the caller does the adding. Events and calls share
// the one limit, and the check has to come before the push.
void LoopbackRoom::AddToCache() {
    if (events.size() + rpcs.size() >= limits::MAX_CACHED)
        throw Refusal{error::LIMIT, fmt::format("at most {} cached events and calls per room",
                                                limits::MAX_CACHED)};
}

// A cache value of 0 sends without storing, 1 stores the event until its sender is cleaned up, and
// 2 stores it as global so that it outlasts the sender. The event is stored whoever the receivers
// are, so later joiners get it in their snapshot even if it was sent to a few actors.
void LoopbackRoom::OnRaiseEvent(Player& p, const RaiseEvent& r) {
    if (r.receivers < 0 || r.receivers > RECEIVERS_ACTORS)
        throw Refusal{error::BAD_PAYLOAD, "receivers must be 0 to 3"};
    if (r.cache < 0 || r.cache > 2) throw Refusal{error::BAD_PAYLOAD, "cache must be 0 to 2"};
    if (r.receivers == RECEIVERS_ACTORS && r.actors.empty())
        throw Refusal{error::BAD_PAYLOAD, "receivers ACTORS needs the actor list"};
    EventRecord event{r.code, p.actor, r.payload};
    if (r.cache != 0) {
        AddToCache();
        events.push_back({event, r.cache == 2});
    }
    Deliver(EventMessage{std::move(event)}, p, r.receivers, r.actors);
}

// A filter that is not given matches everything, so a request with neither code nor sender empties
// the event cache. Buffered calls are not touched and nobody is notified.
void LoopbackRoom::OnRemoveCachedEvents(const RemoveCachedEvents& r) {
    std::erase_if(events, [&](const CachedEvent& e) {
        return (!r.code || e.event.code == *r.code) && (!r.sender || e.event.sender == *r.sender);
    });
}

void LoopbackRoom::OnRpc(Player& p, const RpcRequest& r) {
    if (r.viewId < 0) throw Refusal{error::BAD_PAYLOAD, "view id must not be negative"};
    if (r.target < 0 || r.target > 3) throw Refusal{error::BAD_PAYLOAD, "target must be 0 to 3"};
    RpcCall call{p.actor, r.viewId, r.method, r.args};
    const auto target = static_cast<RpcTarget>(r.target);
    // Calls to the master or to one player cannot be buffered. This also means the refusal for a
    // missing player further down can never leave a stored call behind.
    if (r.buffered) {
        if (target != RpcTarget::All && target != RpcTarget::Others)
            throw Refusal{error::BAD_PAYLOAD, "only calls to all or others can be buffered"};
        AddToCache();
        rpcs.push_back(call);
    }
    if (target == RpcTarget::Player) {
        auto it = r.actor ? players.find(*r.actor) : players.end();
        if (it == players.end() || !it->second.active())
            throw Refusal{error::NO_SUCH_ACTOR,
                          fmt::format("actor {} is not active in the room", r.actor.value_or(0))};
        return SendTo(it->second, RpcMessage{std::move(call)});
    }
    const int receivers = target == RpcTarget::All      ? RECEIVERS_ALL
                          : target == RpcTarget::Others ? RECEIVERS_OTHERS
                                                        : RECEIVERS_MASTER;
    Deliver(RpcMessage{std::move(call)}, p, receivers, {});
}

// An actor's ids start at its number times VIEW_IDS_PER_ACTOR; with 1000 per actor, actor 3 has
// 3001 to 3999, and 3000 is refused because its remainder is 0. Ids below the first block are for
// the master, and such objects get owner 0, so control passes on with the master role.
void LoopbackRoom::OnInstantiate(Player& p, const Instantiate& r) {
    constexpr int per = NetworkObject::VIEW_IDS_PER_ACTOR;
    int owner = 0;
    if (r.viewId > 0 && r.viewId / per == p.actor && r.viewId % per != 0)
        owner = p.actor;
    else if (!(r.viewId > 0 && r.viewId < per && p.actor == master))
        throw Refusal{error::BAD_VIEW_ID, fmt::format("view id {} is not yours", r.viewId)};
    if (std::any_of(objects.begin(), objects.end(),
                    [&](const ObjectRecord& o) { return o.viewId == r.viewId; }))
        throw Refusal{error::BAD_VIEW_ID, fmt::format("view id {} is in use", r.viewId)};
    if (objects.size() >= limits::MAX_OBJECTS)
        throw Refusal{error::LIMIT,
                      fmt::format("at most {} objects per room", limits::MAX_OBJECTS)};
    objects.push_back({r.viewId, owner, r.prefab, r.data});
    // The sender is left out, unlike with property changes, so it has to create the object on its
    // own side.
    Broadcast(ObjectInstantiated{objects.back()}, p.client);
}

void LoopbackRoom::OnDestroy(Player& p, const Destroy& r) {
    auto it = std::find_if(objects.begin(), objects.end(),
                           [&](const ObjectRecord& o) { return o.viewId == r.viewId; });
    if (it == objects.end())
        throw Refusal{error::NO_SUCH_OBJECT, fmt::format("no object {}", r.viewId)};
    // The master may destroy any object, other players only their own. An object with owner 0 is
    // therefore the master's to destroy.
    if (it->owner != p.actor && p.actor != master)
        throw Refusal{error::NOT_OWNER,
                      fmt::format("object {} belongs to {}", r.viewId, it->owner)};
    objects.erase(it);
    // Otherwise a later joiner would be sent calls for a view that is no longer there.
    std::erase_if(rpcs, [&](const RpcCall& c) { return c.viewId == r.viewId; });
    Broadcast(ObjectDestroyed{r.viewId, p.actor}, p.client);
}

void LoopbackRoom::OnLoadScene(Player& p, const LoadScene& r) {
    if (!options.autoSyncScene)
        throw Refusal{error::SCENE_SYNC_OFF, "the room has automatic scene sync off"};
    if (p.actor != master)
        throw Refusal{error::NOT_MASTER, "only the master client loads the room's scene"};
    // Kept for the snapshot, so players who join or return later learn the current scene.
    scene = r.scene;
    Broadcast(SceneLoaded{r.scene, p.actor}, p.client);
}

// Views 1 to 999 that were never instantiated are the scene's own, streamed by the master.
void LoopbackRoom::OnState(Player& p, const SendState& r) {
    const int viewId = static_cast<int>(r.viewId);
    auto it = std::find_if(objects.begin(), objects.end(),
                           [&](const ObjectRecord& o) { return o.viewId == viewId; });
    int controller = 0;
    if (it != objects.end())
        controller = it->owner == 0 ? master : it->owner;
    else if (viewId > 0 && viewId < NetworkObject::VIEW_IDS_PER_ACTOR)
        controller = master;
    else
        throw Refusal{error::NO_SUCH_OBJECT, fmt::format("no object {}", viewId)};
    if (controller != p.actor)
        throw Refusal{error::NOT_OWNER,
                      fmt::format("object {} is controlled by {}", viewId, controller)};
    Broadcast(StateFrame{r.viewId, r.bytes}, p.client);
}

}  // namespace platform
