#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace KorvaneServer {

// The server's notion of now. Wall-clock time plus an offset that only tests and --dev move, so
// time-outs (OTP expiry, race heartbeats) can be exercised without waiting.
class Clock {
public:
    /// Unix time in seconds.
    std::int64_t Now() const;
    /// Moves the clock forward; negative values are ignored.
    void Advance(std::int64_t seconds);
    std::int64_t Offset() const { return offset.load(); }
    /// "YYYY-MM-DD HH:MM:SS" in UTC.
    static std::string UtcText(std::int64_t unixSeconds);

private:
    std::atomic<std::int64_t> offset{0};  ///< seconds added to the wall clock
};

}  // namespace KorvaneServer
