#pragma once
// The listeners a component keeps on a room client while it is enabled. Clear() removes them;
// when the client is destroyed first, they go with it and Clear() has nothing left to do.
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
            removers.clear();
            attached = nullptr;
        });
    }
    platform::RoomClient* Client() const { return attached; }

    template <typename... Args, typename Listener>
    void Add(platform::Event<Args...>& event, Listener listener) {
        const platform::SubscriptionId id = event.Subscribe(std::move(listener));
        removers.push_back([&event, id] { event.Unsubscribe(id); });
    }

    void Clear() {
        for (auto& remove : removers)
            remove();
        removers.clear();
        attached = nullptr;
    }

private:
    platform::RoomClient* attached = nullptr;
    std::vector<std::function<void()>> removers;
};

}  // namespace Korvane
