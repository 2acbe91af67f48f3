#pragma once
// Bytes a client's WebSockets carried, counted per frame as RFC 6455 puts it on the wire (the
// frame header with its length and, from the client, its mask, then the payload). Written on the
// I/O thread, read from any thread.
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace platform::rooms {

struct WireTraffic {
    std::atomic<uint64_t> bytesSent{0};
    std::atomic<uint64_t> bytesReceived{0};
    std::atomic<uint64_t> framesSent{0};
    std::atomic<uint64_t> framesReceived{0};

    /// The size on the wire of one unfragmented frame with this payload.
    static constexpr size_t FrameBytes(size_t payload, bool masked) {
        const size_t length = payload < 126 ? 0 : payload <= 0xFFFF ? 2 : 8;
        return 2 + length + (masked ? 4 : 0) + payload;
    }
    void Sent(size_t payload) {
        bytesSent += FrameBytes(payload, true);
        ++framesSent;
    }
    void Received(size_t payload) {
        bytesReceived += FrameBytes(payload, false);
        ++framesReceived;
    }
};

}  // namespace platform::rooms
