#pragma once
// The room service in process: any number of room clients (each with a LoopbackBackend) share
// one instance, meet in its race rooms and its lobby, and see the semantics of the service in
// rooms/. Deterministic: requests are answered at once, everything the service sends reaches its
// client on that client's next engine frame, and the time-to-live timers and the server clock
// run on the engine's simulated (unscaled) time.
#include "platform/engine/Engine.h"
#include "platform/rooms/LoopbackRoom.h"
#include "platform/rooms/RoomBackend.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class LoopbackBackend;

class LoopbackService {
public:
    struct Options {
        uint32_t serverClockAtStart = 1000000;  ///< ms at simulated time 0
    };

    explicit LoopbackService(Engine& engine, Options options);
    explicit LoopbackService(Engine& engine) : LoopbackService(engine, Options{}) {}
    ~LoopbackService();
    LoopbackService(const LoopbackService&) = delete;
    LoopbackService& operator=(const LoopbackService&) = delete;

    /// Taking the service down drops every connection (close 4201) and every room; while it is
    /// down nothing can connect. Bringing it up again starts empty.
    void SetOnline(bool online);
    bool IsOnline() const { return online; }

    uint32_t ServerTime() const;
    double NowMs() const;
    size_t RoomCount() const { return rooms.size(); }
    rooms::Online Counts() const;

    // Used by LoopbackBackend.
    void Attach(LoopbackBackend* client);
    void Detach(LoopbackBackend* client);
    void Connect(LoopbackBackend* client);
    void Join(LoopbackBackend* client, rooms::Channel channel, const rooms::MatchRequest& request);
    void Send(LoopbackBackend* client, rooms::Channel channel, const rooms::ClientRequest& request);
    void Close(LoopbackBackend* client, rooms::Channel channel, rooms::CloseMode mode, bool notify);
    void QueryOnline(LoopbackBackend* client);

private:
    void Tick();
    void JoinRoom(LoopbackBackend* client, const rooms::MatchRequest& request);
    void Fail(LoopbackBackend* client, int code, std::string message);
    LoopbackRoom* FindMatch(const rooms::MatchRequest& request);
    LoopbackRoom& CreateRoom(const rooms::MatchRequest& request, const std::string& roomId);
    LoopbackRoom* RoomOf(LoopbackBackend* client);
    void ListingChanged(const std::string& roomId);
    void SendList(LoopbackBackend* client);
    void Sweep();
    LoopbackRoom::Hooks MakeHooks(const std::string& roomId);

    Engine& engine;
    Options options;
    Engine::HookId hook = 0;
    bool online = true;
    uint64_t nextRoom = 0;
    std::vector<LoopbackBackend*> clients;
    std::map<std::string, std::unique_ptr<LoopbackRoom>> rooms;
    std::map<LoopbackBackend*, std::optional<std::string>> lobby;  ///< client to its version filter
    std::map<std::string, RoomInfo> listed;  ///< what the lobby was last told, by room id
};

}  // namespace platform
