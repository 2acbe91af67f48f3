#pragma once
// A static notification with any number of listeners. Subscribing and unsubscribing replace
// the listener list atomically (copy on write), so they may happen on any thread and a raise
// in progress keeps calling the list it started with.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

using SubscriptionId = uint64_t;

template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() : listeners(std::make_shared<const List>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    SubscriptionId Subscribe(Listener listener) {
        const SubscriptionId id = nextId.fetch_add(1) + 1;
        // A copy per attempt: the edit may run again when another thread won the swap.
        Replace([&](List& list) { list.push_back({id, listener}); });
        return id;
    }
    /// Removing an id that is not subscribed does nothing.
    void Unsubscribe(SubscriptionId id) {
        Replace(
            [&](List& list) { std::erase_if(list, [id](const Entry& e) { return e.id == id; }); });
    }
    void Clear() {
        Replace([](List& list) { list.clear(); });
    }

    bool HasListeners() const { return !listeners.load()->empty(); }
    size_t ListenerCount() const { return listeners.load()->size(); }

    void Raise(Args... args) const {
        const std::shared_ptr<const List> snapshot = listeners.load();
        for (const Entry& entry : *snapshot)
            entry.listener(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    struct Entry {
        SubscriptionId id;
        Listener listener;
    };
    using List = std::vector<Entry>;

    template <typename Edit>
    void Replace(Edit edit) {
        std::shared_ptr<const List> current = listeners.load();
        while (true) {
            auto next = std::make_shared<List>(*current);
            edit(*next);
            std::shared_ptr<const List> frozen = std::move(next);
            if (listeners.compare_exchange_weak(current, frozen)) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> listeners;
    std::atomic<SubscriptionId> nextId{0};
};

}  // namespace platform
