/*
 * Carries notices from the threads that show them to the main thread through one locked queue.
 * Show logs and appends a text; DeliverQueued empties the queue and raises the event for each.
 */
#include "platform/device/Toast.h"

#include "platform/engine/Log.h"

#include <deque>
#include <mutex>
#include <utility>

namespace platform {
namespace {

struct ToastQueue {
    std::mutex mutex;
    std::deque<std::string> pending;
};

ToastQueue& Queue() {
    static ToastQueue queue;
    return queue;
}

}  // namespace

void Toast::Show(std::string text) {
    Log::Info("toast: {}", text);
    ToastQueue& queue = Queue();
    std::lock_guard lock(queue.mutex);
    // Room is made before the push, so the size stays at 64 or below: a 65th notice drops the
    // first.
    if (queue.pending.size() >= MAX_PENDING) queue.pending.pop_front();
    queue.pending.push_back(std::move(text));
}

void Toast::DeliverQueued() {
    std::deque<std::string> notices;
    {
        ToastQueue& queue = Queue();
        std::lock_guard lock(queue.mutex);
        // Taken out under the lock but raised after it, so a listener may call Show() without
        // deadlocking; its notice waits for the next delivery.
        notices.swap(queue.pending);
    }
    for (const std::string& notice : notices)
        Shown().Raise(notice);
}

size_t Toast::PendingCount() {
    ToastQueue& queue = Queue();
    std::lock_guard lock(queue.mutex);
    return queue.pending.size();
}

void Toast::ClearQueued() {
    ToastQueue& queue = Queue();
    std::lock_guard lock(queue.mutex);
    queue.pending.clear();
}

Event<std::string>& Toast::Shown() {
    static Event<std::string> event;
    return event;
}

}  // namespace platform
