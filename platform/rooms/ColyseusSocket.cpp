/*
 * Carries a WebSocket connection from name lookup to its end as a chain of asynchronous Beast
 * steps. Open resolves, connects and does the handshake; then one read is re-armed after every
 * frame while WriteNext drains the queue. Write and Close may be called before the handshake is
 * done: frames wait in the queue, while a close cuts the attempt short. The ways of ending meet in
 * Finish, which reports to the handler once.
 */
#include "platform/rooms/ColyseusSocket.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <deque>
#include <optional>

namespace platform::rooms {
namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;

constexpr int CLOSE_ABNORMAL = 1006;

// Each pending operation holds a shared_ptr from Self(), so the object outlives its owner's
// reference until the last callback has run. It must already be owned by a shared_ptr when Open is
// called.
class BeastSocket final : public ColyseusSocket {
public:
    BeastSocket(boost::asio::io_context& io, Handler h, Timeouts t, WireTraffic* counts)
        : resolver(io), ws(io), handler(std::move(h)), timeouts(t), traffic(counts) {}

    void Open(const std::string& host, const std::string& port, const std::string& path) override {
        hostHeader = host + ":" + port;
        target = path;
        // Set once before the lookup, so time spent resolving counts against the connect as well.
        // The WebSocket handshake later gets a limit of its own.
        beast::get_lowest_layer(ws).expires_after(timeouts.handshake);
        resolver.async_resolve(
            host, port, [self = Self()](beast::error_code ec, tcp::resolver::results_type r) {
                if (ec) return self->Finish(CLOSE_ABNORMAL, ec == beast::error::timeout);
                beast::get_lowest_layer(self->ws).async_connect(
                    r, [self](beast::error_code e, const tcp::endpoint&) { self->OnConnect(e); });
            });
    }

    void Write(std::vector<uint8_t> frame) override {
        if (finished || closeQueued) return;
        queue.push_back(std::move(frame));
        // Before the handshake the frame only waits; during a write, that write's completion picks
        // it up.
        if (open && !writing) WriteNext();
    }

    void Close(int code) override {
        if (finished || closeQueued) return;
        closeQueued = code;
        // There is no WebSocket yet to close politely, so the attempt is cut and frames still
        // queued are never sent.
        if (!open) return Abort();
        if (!writing) WriteNext();
    }

    // Reports nothing itself. Cancelling the lookup and closing the socket make the pending step
    // fail, and that step's callback reaches Finish.
    void Abort() override {
        if (finished) return;
        aborted = true;
        resolver.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(ws).socket().close(ignored);
    }

private:
    std::shared_ptr<BeastSocket> Self() {
        return std::static_pointer_cast<BeastSocket>(shared_from_this());
    }

    void OnConnect(beast::error_code ec) {
        if (ec) return Finish(CLOSE_ABNORMAL, ec == beast::error::timeout);
        beast::error_code ignored;
        beast::get_lowest_layer(ws).socket().set_option(tcp::no_delay(true), ignored);
        // The WebSocket stream runs its own timers from here on; the TCP deadline left in place
        // would cut a healthy connection.
        beast::get_lowest_layer(ws).expires_never();
        websocket::stream_base::timeout options{};
        options.handshake_timeout = timeouts.handshake;
        options.idle_timeout = timeouts.idle;
        // Beast pings once half the idle time has passed in silence, so with 10000 ms a quiet but
        // living service is asked after about 5000 ms and its pong keeps the connection up.
        options.keep_alive_pings = true;
        ws.set_option(options);
        ws.binary(true);
        // A message over 16 MiB (16777216 bytes) fails the read and so ends the connection.
        ws.read_message_max(16 * 1024 * 1024);
        ws.async_handshake(hostHeader, target, [self = Self()](beast::error_code e) {
            if (e) return self->Finish(CLOSE_ABNORMAL, e == beast::error::timeout);
            self->open = true;
            if (self->handler.opened) self->handler.opened();
            self->Read();
            // The opened callback may already have called Write or Close and started a write,
            // hence the check of writing: Beast allows one at a time.
            if (!self->writing && (!self->queue.empty() || self->closeQueued)) self->WriteNext();
        });
    }

    void Read() {
        ws.async_read(buffer, [self = Self()](beast::error_code ec, size_t) {
            if (ec) return self->OnReadError(ec);
            const auto data = self->buffer.cdata();
            if (self->traffic) self->traffic->Received(data.size());
            self->handler.frame(
                std::span<const uint8_t>(static_cast<const uint8_t*>(data.data()), data.size()));
            // The span given to the handler points into this buffer, so it is valid only during
            // the callback; the handler has to copy what it keeps.
            self->buffer.consume(self->buffer.size());
            if (!self->finished) self->Read();
        });
    }

    void OnReadError(beast::error_code ec) {
        // A service that closes and goes at once breaks Beast's close reply, but its close frame
        // (and code) did arrive.
        if (ec == websocket::error::closed || ws.reason().code != websocket::close_code::none)
            return Finish(ws.reason().code, false);
        Finish(CLOSE_ABNORMAL, ec == beast::error::timeout);
    }

    void WriteNext() {
        if (finished || !open) return;
        if (!queue.empty()) {
            writing = true;
            // The write refers to the frame's own bytes, so the frame stays at the front until
            // completion. Pushing more frames onto the deque does not move it.
            ws.async_write(boost::asio::buffer(queue.front()),
                           [self = Self()](beast::error_code ec, size_t) {
                               self->writing = false;
                               if (!ec && self->traffic)
                                   self->traffic->Sent(self->queue.front().size());
                               self->queue.pop_front();
                               if (ec) return;  // the pending read reports the failure
                               self->WriteNext();
                           });
            return;
        }
        // Reached only with an empty queue, which puts the close behind the frames. The closing
        // flag keeps a second close frame from being started.
        if (closeQueued && !closing) {
            closing = true;
            writing = true;
            ws.async_close(websocket::close_reason(static_cast<uint16_t>(*closeQueued)),
                           [self = Self()](beast::error_code) { self->writing = false; });
        }
    }

    // The first caller wins. finished is set before the callback, so a handler that calls Write,
    // Close or Abort from closed returns at once. After an Abort the code is 1006, even if a close
    // frame had arrived.
    void Finish(int code, bool timedOut) {
        if (finished) return;
        finished = true;
        beast::error_code ignored;
        beast::get_lowest_layer(ws).socket().close(ignored);
        if (handler.closed) handler.closed(aborted ? CLOSE_ABNORMAL : code, open, timedOut);
    }

    tcp::resolver resolver;
    websocket::stream<beast::tcp_stream> ws;
    Handler handler;
    Timeouts timeouts;
    std::string hostHeader;
    std::string target;
    beast::flat_buffer buffer;
    std::deque<std::vector<uint8_t>> queue;
    std::optional<int> closeQueued;
    bool open = false;
    bool writing = false;
    bool closing = false;
    bool aborted = false;
    bool finished = false;
    WireTraffic* traffic = nullptr;
};

}  // namespace

std::shared_ptr<ColyseusSocket> ColyseusSocket::Make(boost::asio::io_context& io, Handler handler,
                                                     Timeouts timeouts, WireTraffic* traffic) {
    return std::make_shared<BeastSocket>(io, std::move(handler), timeouts, traffic);
}

}  // namespace platform::rooms
