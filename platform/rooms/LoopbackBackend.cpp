/*
 * Passes a room client's calls straight to a LoopbackService and brings the answers back through
 * an inbox. Requests reach the service at once, while answers wait for a Poll in a later frame.
 * With no service left, Connect and Join queue a failure and the other requests do nothing.
 */
#include "platform/rooms/LoopbackBackend.h"

#include "platform/engine/Engine.h"
#include "platform/rooms/LoopbackService.h"

namespace platform {

using namespace rooms;

LoopbackBackend::LoopbackBackend(LoopbackService& s) : service(&s) {
    service->Attach(this);
}

LoopbackBackend::~LoopbackBackend() {
    if (service) service->Detach(this);
}

void LoopbackBackend::Attach(Engine& e) {
    engine = &e;
}

// Without an engine this stays 0, and Poll hands nothing over, as 0 is not below 0.
uint64_t LoopbackBackend::Frame() const {
    return engine ? engine->time.frameCount : 0;
}

void LoopbackBackend::Deliver(BackendEvent event) {
    inbox.push_back({Frame(), std::move(event)});
}

void LoopbackBackend::Connect() {
    if (service)
        service->Connect(this);
    else
        Deliver(ConnectFailed{"no room service"});
}

void LoopbackBackend::Join(Channel channel, MatchRequest request) {
    if (service)
        service->Join(this, channel, request);
    else
        Deliver(JoinFailed{channel, 0, "no room service", true});
}

void LoopbackBackend::Send(Channel channel, ClientRequest request) {
    if (service) service->Send(this, channel, request);
}

void LoopbackBackend::Close(Channel channel, CloseMode mode) {
    if (service) service->Close(this, channel, mode, true);
}

void LoopbackBackend::Disconnect() {
    if (service) {
        service->Close(this, Channel::Lobby, CloseMode::Consented, false);
        service->Close(this, Channel::Room, CloseMode::Inactive, false);
    }
    // Cleared last, so whatever the two closes delivered is dropped too.
    inbox.clear();
}

void LoopbackBackend::QueryOnline() {
    if (service) service->QueryOnline(this);
}

// Entries lie in the order they were sent, so the loop can stop at the first one from this frame:
// at frame 10, those stamped 8 and 9 go out and those stamped 10 wait.
void LoopbackBackend::Poll(std::vector<BackendEvent>& out) {
    const uint64_t now = Frame();
    while (!inbox.empty() && inbox.front().frame < now) {
        out.push_back(std::move(inbox.front().event));
        inbox.pop_front();
    }
}

double LoopbackBackend::LocalMillis() const {
    return (service ? service->NowMs() : 0) + clockOffsetMs;
}

}  // namespace platform
