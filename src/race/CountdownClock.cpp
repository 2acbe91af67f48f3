/*
 * Pure arithmetic behind the countdowns, without state of its own.
 */
#include "race/CountdownClock.h"

#include "platform/rooms/ServerClock.h"

#include <algorithm>

namespace Korvane {

// Example: start -1000 and now 500 give 1500 ms, so 1.5 s, across the wrap.
double CountdownClock::ElapsedTimeInRound(uint32_t serverNowMs, int32_t startMs) {
    const int32_t ms =
        platform::ServerClock::Difference(serverNowMs, static_cast<uint32_t>(startMs));
    return ms / 1000.0;
}

double CountdownClock::RemainingSecondsInCountdown(double waitDuration, double elapsed) {
    return std::max(0.0, waitDuration - elapsed);
}

}  // namespace Korvane
