/*
 * Carries out one HTTP/1.1 exchange as a chain of asynchronous steps, each started by the
 * completion of the one before. The call object owns itself: the pending handler holds a shared
 * pointer to it, so it lives until the chain ends, and StartHttp keeps nothing. Either the reply
 * or the first failing step ends the chain and calls the callback, so that runs no more than once.
 */
#include "platform/rooms/ColyseusHttp.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <memory>

namespace platform::rooms {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;

class HttpCall : public std::enable_shared_from_this<HttpCall> {
public:
    HttpCall(boost::asio::io_context& io, HttpRequest r, HttpDone d)
        : resolver(io), stream(io), request(std::move(r)), done(std::move(d)) {}

    void Start() {
        message.method(request.post ? http::verb::post : http::verb::get);
        message.target(request.target);
        message.version(11);
        message.set(http::field::host, request.host + ":" + request.port);
        message.set(http::field::accept, "application/json");
        message.set(http::field::connection, "close");
        if (request.post) {
            message.set(http::field::content_type, "application/json");
            message.body() = request.body;
        }
        // Derives the Content-Length from the body, so it has to follow the assignment of the
        // body.
        message.prepare_payload();
        // Set once and not renewed between the steps, so time spent resolving leaves less for
        // connecting, writing and reading.
        stream.expires_after(request.timeout);
        resolver.async_resolve(
            request.host, request.port,
            [self = shared_from_this()](beast::error_code ec, tcp::resolver::results_type results) {
                self->OnResolve(ec, results);
            });
    }

private:
    void OnResolve(beast::error_code ec, const tcp::resolver::results_type& results) {
        if (ec) return Fail("resolve", ec);
        stream.async_connect(results, [self = shared_from_this()](beast::error_code e,
                                                                  const tcp::endpoint&) {
            if (e) return self->Fail("connect", e);
            self->stream.socket().set_option(tcp::no_delay(true), e);
            http::async_write(self->stream, self->message, [self](beast::error_code we, size_t) {
                if (we) return self->Fail("write", we);
                http::async_read(self->stream, self->buffer, self->reply,
                                 [self](beast::error_code re, size_t) { self->OnRead(re); });
            });
        });
    }

    void OnRead(beast::error_code ec) {
        if (ec) return Fail("read", ec);
        beast::error_code ignored;
        stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        // A 404 or 500 arrives here too and counts as a reply; judging the status is left to the
        // callback.
        done(HttpReply{static_cast<int>(reply.result_int()), std::move(reply.body())}, "");
    }

    void Fail(const char* step, beast::error_code ec) {
        done(std::nullopt, std::string(step) + ": " + ec.message());
    }

    tcp::resolver resolver;
    beast::tcp_stream stream;
    HttpRequest request;
    HttpDone done;
    http::request<http::string_body> message;
    beast::flat_buffer buffer;
    http::response<http::string_body> reply;
};

}  // namespace

void StartHttp(boost::asio::io_context& io, HttpRequest request, HttpDone done) {
    // shared_from_this in Start needs a shared pointer to exist already, so the first step cannot
    // be taken in the constructor.
    std::make_shared<HttpCall>(io, std::move(request), std::move(done))->Start();
}

}  // namespace platform::rooms
