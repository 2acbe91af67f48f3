#pragma once
// The listeners a component keeps on a room client while it is enabled. Clear() removes them;
// when the client is destroyed first, they go with it and Clear() has nothing left to do.
#include "core/EventSubscriptions.h"
#include "platform/engine/Event.h"
#include "platform/rooms/RoomClient.h"

#include <functional>
#include <utility>
#include <vector>

namespace Korvane {

class RoomSubscriptions {
public:
    RoomSubscriptions() = default;
    RoomSubscriptions(const RoomSubscriptions&) = delete;
    RoomSubscriptions& operator=(const RoomSubscriptions&) = delete;
    ~RoomSubscriptions() { Clear(); }

    /// Starts listening to `client` (none: nullptr); drops the listeners on any earlier one.
    void Attach(platform::RoomClient* client) {
        Clear();
        attached = client;
        if (!attached) return;
        Add(attached->destroying, [this] {
            listeners.Forget();
            attached = nullptr;
        });
    }
    platform::RoomClient* Client() const { return attached; }

    template <typename... Args, typename Listener>
    void Add(platform::Event<Args...>& event, Listener listener) {
        listeners.Add(event, std::move(listener));
    }

    void Clear() {
        listeners.Clear();
        attached = nullptr;
    }

private:
    platform::RoomClient* attached = nullptr;
    EventSubscriptions listeners;
};

}  // namespace Korvane
