#pragma once
// The listeners a component keeps on events while it is enabled: Add subscribes, Clear (and the
// destructor) removes every one. The events must outlive the listeners or be cleared first.
#include "platform/engine/Event.h"

#include <functional>
#include <utility>
#include <vector>

namespace Korvane {

class EventSubscriptions {
public:
    EventSubscriptions() = default;
    EventSubscriptions(const EventSubscriptions&) = delete;
    EventSubscriptions& operator=(const EventSubscriptions&) = delete;
    ~EventSubscriptions() { Clear(); }

    template <typename... Args, typename Listener>
    void Add(platform::Event<Args...>& event, Listener listener) {
        const platform::SubscriptionId id = event.Subscribe(std::move(listener));
        removers.push_back([&event, id] { event.Unsubscribe(id); });
    }

    void Clear() {
        for (auto& remove : removers)
            remove();
        removers.clear();
    }
    /// Forgets the listeners without removing them (their events are gone).
    void Forget() { removers.clear(); }

private:
    std::vector<std::function<void()>> removers;
};

}  // namespace Korvane
