/*
 * Reads the system clock in whole seconds, shifted by an atomic offset that can only grow, and
 * formats times as UTC text.
 */
#include "server/core/Clock.h"

#include <chrono>
#include <ctime>

namespace KorvaneServer {

std::int64_t Clock::Now() const {
    const auto wall = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(wall).count() + offset.load();
}

void Clock::Advance(std::int64_t seconds) {
    if (seconds > 0) offset.fetch_add(seconds);
}

std::string Clock::UtcText(std::int64_t unixSeconds) {
    const std::time_t time = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    // The _r form fills the local struct, so concurrent calls share no static buffer.
    gmtime_r(&time, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &parts);
    return buffer;
}

}  // namespace KorvaneServer
