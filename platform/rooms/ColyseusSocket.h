#pragma once
// One WebSocket to the room service on the I/O thread (Boost.Beast): a read is always pending,
// so pings are answered at all times; writes go out one at a time from a queue; a close is
// queued behind the writes before it. Binary frames only; Nagle is off. Everything here runs on
// the I/O thread, and so do the handler's callbacks.
#include "platform/rooms/WireTraffic.h"

#include <boost/asio/io_context.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform::rooms {

class ColyseusSocket : public std::enable_shared_from_this<ColyseusSocket> {
public:
    struct Handler {
        std::function<void()> opened;
        std::function<void(std::span<const uint8_t> frame)> frame;
        /// Once, at the end: the close code (1006 when none came), whether it ever opened, and
        /// whether it ended for want of an answer.
        std::function<void(int code, bool wasOpen, bool timedOut)> closed;
    };
    struct Timeouts {
        std::chrono::milliseconds handshake{10000};
        std::chrono::milliseconds idle{10000};  ///< a silent service is given up after this
    };

    /// `traffic`, when given, counts the frames written and read (it must outlive the socket).
    static std::shared_ptr<ColyseusSocket> Make(boost::asio::io_context& io, Handler handler,
                                                Timeouts timeouts, WireTraffic* traffic = nullptr);
    virtual ~ColyseusSocket() = default;

    virtual void Open(const std::string& host, const std::string& port,
                      const std::string& target) = 0;
    virtual void Write(std::vector<uint8_t> frame) = 0;
    /// A close handshake with this code, after the queued writes.
    virtual void Close(int code) = 0;
    /// Cuts the TCP connection without a close handshake.
    virtual void Abort() = 0;
};

}  // namespace platform::rooms
