#pragma once
// The transport of a room client to a LoopbackService in the same process. What the service
// sends is queued with the frame it was sent in and handed over from the next frame on, so a
// client never sees an answer inside the call that asked for it.
#include "platform/rooms/RoomBackend.h"

#include <cstdint>
#include <deque>

namespace platform {

class Engine;
class LoopbackService;

class LoopbackBackend : public rooms::RoomBackend {
public:
    explicit LoopbackBackend(LoopbackService& service);

    /// This client's own clock reads this many ms ahead of the service's time base (a device
    /// whose clock is off; tests).
    double clockOffsetMs = 0;
    ~LoopbackBackend() override;

    void Attach(Engine& engine) override;
    void Connect() override;
    void Join(rooms::Channel channel, rooms::MatchRequest request) override;
    void Send(rooms::Channel channel, rooms::ClientRequest request) override;
    void Close(rooms::Channel channel, rooms::CloseMode mode) override;
    void Disconnect() override;
    void QueryOnline() override;
    void Poll(std::vector<rooms::BackendEvent>& out) override;
    double LocalMillis() const override;

    /// Service side.
    void Deliver(rooms::BackendEvent event);
    void ServiceGone() { service = nullptr; }

private:
    struct Queued {
        uint64_t frame;
        rooms::BackendEvent event;
    };
    uint64_t Frame() const;

    LoopbackService* service;
    Engine* engine = nullptr;
    std::deque<Queued> inbox;
};

}  // namespace platform
