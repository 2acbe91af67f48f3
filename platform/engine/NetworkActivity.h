#pragma once
// Counts the network operations of the process now in flight (HTTP requests, room-service
// requests, downloads and the checking of what they brought on another thread). The fast
// clock reads it: simulated time may run ahead of the wall clock only while nothing is
// pending. Thread-safe.
#include <atomic>

namespace platform {

class NetworkActivity {
public:
    static int InFlight() { return counter().load(std::memory_order_acquire); }

    /// Held for the life of one operation.
    class Scope {
    public:
        Scope() { counter().fetch_add(1, std::memory_order_acq_rel); }
        ~Scope() {
            if (active) counter().fetch_sub(1, std::memory_order_acq_rel);
        }
        Scope(Scope&& other) noexcept : active(other.active) { other.active = false; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        Scope& operator=(Scope&&) = delete;

    private:
        bool active = true;
    };

private:
    static std::atomic<int>& counter() {
        static std::atomic<int> value{0};
        return value;
    }
};

}  // namespace platform
