/*
 * Adds an atomic offset, which Advance can only raise, to the system time in whole seconds,
 * without a lock.
 */
#include "server/core/Clock.h"

#include <chrono>

namespace KorvaneServer {

std::int64_t Clock::Now() const {
    const auto wall = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(wall).count() + offset.load();
}

void Clock::Advance(std::int64_t seconds) {
    if (seconds > 0) offset.fetch_add(seconds);
}

}  // namespace KorvaneServer
