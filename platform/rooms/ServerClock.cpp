/*
 * Turns request timings into an offset that is added to local time. AddSample collects candidates,
 * EndBurst installs the best of them even over an older one with a shorter round trip, and At
 * applies it.
 */
#include "platform/rooms/ServerClock.h"

#include <cmath>

namespace platform {

void ServerClock::AddSample(uint32_t serverTime, double sentMs, double receivedMs) {
    const double rtt = std::max(0.0, receivedMs - sentMs);
    const Sample sample{static_cast<double>(serverTime) - (sentMs + receivedMs) / 2, rtt};
    if (!burstBest || rtt < burstBest->rtt) burstBest = sample;
    // The first burst improves the estimate as it goes, so the clock is usable at once.
    if (!current || std::isinf(current->rtt) || rtt < current->rtt) current = sample;
}

void ServerClock::AddReading(uint32_t serverTime, double receivedMs) {
    if (current && !std::isinf(current->rtt)) return;
    current = Sample{static_cast<double>(serverTime) - receivedMs, INFINITY_MS};
}

void ServerClock::EndBurst() {
    // A burst without samples keeps the previous estimate.
    if (burstBest) current = burstBest;
    burstBest.reset();
}

void ServerClock::Reset() {
    current.reset();
    burstBest.reset();
}

uint32_t ServerClock::At(double localMs) const {
    if (!current) return 0;
    const double t = std::floor(localMs + current->offset);
    // fmod keeps the sign, so a negative time is moved up by 2^32: -1 becomes 4294967295.
    const double wrapped = std::fmod(t, 4294967296.0);
    return static_cast<uint32_t>(
        static_cast<int64_t>(wrapped < 0 ? wrapped + 4294967296.0 : wrapped));
}

}  // namespace platform
