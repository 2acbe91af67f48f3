#pragma once
// The transport to the room service in rooms/ (Colyseus 0.16): matchmaking over HTTP, then one
// WebSocket per channel (lobby, room) with the frames of rooms/PROTOCOL.md. All network work runs
// on one I/O thread owned by this object; the main thread only posts to it and takes finished
// events from a queue in Poll(), so no call here blocks.
#include "platform/rooms/RoomBackend.h"
#include "platform/rooms/WireTraffic.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class ColyseusBackend : public rooms::RoomBackend {
public:
    struct Settings {
        std::string host = "127.0.0.1";
        uint16_t port = 2567;
        std::chrono::milliseconds requestTimeout{10000};  ///< one matchmaking request
        std::chrono::milliseconds idleTimeout{10000};     ///< a socket without any frame
        std::chrono::milliseconds leaveTimeout{2000};     ///< the service's close after a leave
        /// This client's own clock reads this many ms ahead of the machine's (a device whose
        /// clock is off; tests).
        double clockOffsetMs = 0;
    };

    explicit ColyseusBackend(Settings settings);
    ~ColyseusBackend() override;
    ColyseusBackend(const ColyseusBackend&) = delete;
    ColyseusBackend& operator=(const ColyseusBackend&) = delete;

    void Attach(Engine& engine) override;
    void Connect() override;
    void Join(rooms::Channel channel, rooms::MatchRequest request) override;
    void Send(rooms::Channel channel, rooms::ClientRequest request) override;
    void Close(rooms::Channel channel, rooms::CloseMode mode) override;
    void Disconnect() override;
    void QueryOnline() override;
    void Poll(std::vector<rooms::BackendEvent>& out) override;
    double LocalMillis() const override;

    /// What this client's WebSockets carried so far (any thread).
    const rooms::WireTraffic& Traffic() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace platform
