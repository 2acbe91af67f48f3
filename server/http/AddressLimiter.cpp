#include "server/http/AddressLimiter.h"

#include "server/core/Clock.h"

namespace KorvaneServer {

bool AddressLimiter::Admit(const std::string& address) {
    const std::int64_t now = clock.Now();
    std::lock_guard lock(mutex);
    if (windows.size() >= MAX_ADDRESSES) {
        std::erase_if(
            windows, [&](const auto& entry) { return now - entry.second.start >= WINDOW_SECONDS; });
        if (windows.size() >= MAX_ADDRESSES) windows.clear();
    }
    Window& window = windows[address];
    if (now - window.start >= WINDOW_SECONDS) window = Window{now, 0};
    if (window.count >= perMinute) return false;
    ++window.count;
    return true;
}

}  // namespace KorvaneServer
