#pragma once
// The room service's clock (milliseconds, unsigned 32-bit, wrapping) estimated from request and
// reply pairs: each pair gives offset = serverTime - (sent + received) / 2, and the pair with the
// shortest round trip is the closest. A burst of samples is collected; at its end its best
// sample becomes the estimate, so the estimate follows clock drift without ever taking a
// sample that queued behind other traffic over a better one of the same burst.
#include <cstdint>
#include <limits>
#include <optional>

namespace platform {

class ServerClock {
public:
    /// A pair: the request left at `sentMs` and its reply arrived at `receivedMs` (local clock).
    void AddSample(uint32_t serverTime, double sentMs, double receivedMs);
    /// A one-way reading (a join snapshot); used only while no pair has been seen.
    void AddReading(uint32_t serverTime, double receivedMs);
    /// Ends the burst: its best sample becomes the estimate.
    void EndBurst();
    void Reset();

    bool HasEstimate() const { return current.has_value(); }
    /// The server time at local time `localMs`; 0 without an estimate.
    uint32_t At(double localMs) const;
    /// Round trip of the sample in use, ms (infinite for a one-way reading).
    double RoundTrip() const { return current ? current->rtt : INFINITY_MS; }

    /// a - b in milliseconds, aware of the wrap: positive when a is later.
    static int32_t Difference(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b); }

private:
    static constexpr double INFINITY_MS = std::numeric_limits<double>::infinity();
    struct Sample {
        double offset;  ///< server time minus local time, ms (not reduced modulo 2^32)
        double rtt;     ///< ms
    };
    std::optional<Sample> current;
    std::optional<Sample> burstBest;
};

}  // namespace platform
