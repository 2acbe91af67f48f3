#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace KorvaneServer {

class Clock;

// Counts requests per client address in windows of a minute of the server clock and admits at
// most `perMinute` of them in each. The table forgets finished windows when it grows.
class AddressLimiter {
public:
    static constexpr std::int64_t WINDOW_SECONDS = 60;
    static constexpr std::size_t MAX_ADDRESSES = 100000;

    AddressLimiter(const Clock& clock, int perMinute) : clock(clock), perMinute(perMinute) {}

    /// True when a request from `address` is admitted; counts it.
    bool Admit(const std::string& address);

private:
    struct Window {
        std::int64_t start = 0;
        int count = 0;
    };
    const Clock& clock;
    const int perMinute;
    std::mutex mutex;
    std::unordered_map<std::string, Window> windows;
};

}  // namespace KorvaneServer
