#pragma once
// One race room of the in-process service, with the semantics of the race room in rooms/
// (rooms/PROTOCOL.md section 7): actor numbers, properties echoed to everyone, the master client
// and its reassignment, the event cache, remote-call targets, networked objects and their state
// stream, the synchronised scene, inactive players with their time-to-live, the empty-room
// time-to-live, and a snapshot on every join and rejoin. Requests are answered at once; the
// service delivers what the room sends on the next frame.
#include "platform/rooms/RoomBackend.h"
#include "platform/rooms/RoomMessages.h"
#include "platform/rooms/RoomOptions.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class LoopbackBackend;

class LoopbackRoom {
public:
    using Client = LoopbackBackend*;
    struct Hooks {
        std::function<void(Client, rooms::ServerMessage)> send;
        std::function<void(Client, const std::string& roomId, const std::string& token)> seat;
        std::function<double()> now;  ///< ms of simulated time
        std::function<uint32_t()> serverTime;
        std::function<void()> listingChanged;  ///< players, openness or listed properties
        std::function<rooms::Online()> online;
    };

    LoopbackRoom(std::string id, uint64_t order, std::string appVersion, RoomOptions options,
                 Hooks hooks);

    const std::string& Id() const { return id; }
    uint64_t Order() const { return order; }
    bool IsClosed() const { return closed; }
    const std::string& AppVersion() const { return appVersion; }

    /// Whether a random join with these values may land here (open, public, not full).
    bool Matches(const rooms::MatchRequest& request) const;
    /// Open, not full, not closed: a join by name succeeds.
    bool Joinable() const;
    void Join(Client client, const std::string& nickname, const RoomProperties& props);
    /// 0 on success, else the matchmaking code the service gives.
    int Rejoin(Client client, const std::string& token);
    /// The client's connection ended; without consent he stays inactive for the player TTL.
    void Leave(Client client, bool consented);
    void Handle(Client client, const rooms::ClientRequest& request);
    /// Runs the player and empty-room time-to-live timers up to `nowMs`.
    void Expire(double nowMs);
    /// The service goes away: the room forgets everyone without a word.
    void Shutdown();

    bool Listed() const { return options.isVisible && !closed; }
    RoomInfo Listing() const;
    /// Connected players (inactive ones are not connected).
    int ConnectedCount() const;
    bool HasClient(Client client) const;

private:
    struct Player {
        int actor = 0;
        Client client = nullptr;  ///< null while inactive
        std::string token;
        std::string nickname;
        RoomProperties props;
        double inactiveUntil = std::numeric_limits<double>::infinity();  ///< ms
        bool active() const { return client != nullptr; }
    };
    struct CachedEvent {
        rooms::EventRecord event;
        bool global = false;
    };
    struct Refusal {
        int code;
        std::string message;
    };

    Player* Sender(Client client);
    Player* Find(Client client);
    std::string NewToken(int actor);
    rooms::Snapshot MakeSnapshot(const Player& p, bool rejoin) const;
    void Broadcast(const rooms::ServerMessage& message, Client except = nullptr);
    void SendTo(const Player& p, rooms::ServerMessage message);
    void Deliver(const rooms::ServerMessage& message, const Player& from, int receivers,
                 const std::vector<int>& actors);
    void RemovePlayer(int actor);
    void DropOwnedBy(int actor);
    void ReassignMaster();
    void AnnounceMaster(int oldMaster, Client except = nullptr);
    void CheckEmpty();
    void Close();
    void AddToCache();
    void ApplyProps(RoomProperties& table, const RoomProperties& changes);

    void OnSetRoomProps(Player& p, const rooms::SetRoomProps& r);
    void OnSetPlayerProps(Player& p, const rooms::SetPlayerProps& r);
    void OnSetNickname(Player& p, const rooms::SetNickname& r);
    void OnSetMaster(Player& p, const rooms::SetMaster& r);
    void OnRaiseEvent(Player& p, const rooms::RaiseEvent& r);
    void OnRemoveCachedEvents(const rooms::RemoveCachedEvents& r);
    void OnRpc(Player& p, const rooms::RpcRequest& r);
    void OnInstantiate(Player& p, const rooms::Instantiate& r);
    void OnDestroy(Player& p, const rooms::Destroy& r);
    void OnLoadScene(Player& p, const rooms::LoadScene& r);
    void OnState(Player& p, const rooms::SendState& r);

    std::string id;
    uint64_t order;
    std::string appVersion;
    RoomOptions options;
    Hooks hooks;
    RoomProperties props;
    std::map<int, Player> players;
    int nextActor = 0;
    int master = 0;
    uint64_t nextToken = 0;
    std::vector<CachedEvent> events;
    std::vector<RpcCall> rpcs;
    std::vector<rooms::ObjectRecord> objects;  ///< creation order
    std::optional<RoomValue> scene;
    std::optional<double> emptyUntil;  ///< ms
    bool closed = false;
};

}  // namespace platform
