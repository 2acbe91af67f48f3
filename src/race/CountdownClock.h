#pragma once
// Time of a countdown that started at a server time written into the room: the elapsed seconds
// come from the service's clock, as a 32-bit signed difference, so the clock's wrap-around
// cancels out and clients whose own clocks differ read the same value.
#include <cstdint>

namespace Korvane {

struct CountdownClock {
    /// (now - start) in 32 bits, in seconds; a missing start is 0.
    static double ElapsedTimeInRound(uint32_t serverNowMs, int32_t startMs);
    /// max(0, waitDuration - elapsed).
    static double RemainingSecondsInCountdown(double waitDuration, double elapsed);
};

}  // namespace Korvane
