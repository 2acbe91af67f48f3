#pragma once
// One plain HTTP request on the room client's I/O thread (Boost.Beast): resolve, connect, write,
// read, done. The whole exchange has one deadline. The callback runs on the I/O thread.
#include <boost/asio/io_context.hpp>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace platform::rooms {

struct HttpReply {
    int status = 0;
    std::string body;
};

struct HttpRequest {
    std::string host;
    std::string port;
    bool post = false;
    std::string target;
    std::string body;  ///< JSON, for a POST
    std::chrono::milliseconds timeout{10000};
};

/// `error` is empty on success (any status); otherwise why no reply came.
using HttpDone = std::function<void(std::optional<HttpReply> reply, const std::string& error)>;

void StartHttp(boost::asio::io_context& io, HttpRequest request, HttpDone done);

}  // namespace platform::rooms
