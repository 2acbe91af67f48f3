/*
 * Owns the TLS server, sets its limits and fallback replies on construction, and exposes the steps
 * to start and stop it. Register routes and content first, then call Bind and then Run. Run blocks
 * its thread until the server stops, so Stop has to be called from elsewhere.
 */
#include "server/http/HttpServer.h"

#include "server/http/ApiRouter.h"

#include <httplib.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <stdexcept>

namespace KorvaneServer {
namespace {

const char* ErrorMessage(int status) {
    switch (status) {
        case 404:
            return "Unknown endpoint";
        case 405:
            return "Method not allowed";
        case 413:
            return "Request too large";
        case 400:
            return "Bad request";
        default:
            return "Request failed";
    }
}

}  // namespace

HttpServer::HttpServer(const std::string& certPath, const std::string& keyPath, int threads,
                       int keepAliveSeconds, bool accessLog) {
    auto ssl = std::make_unique<httplib::SSLServer>(certPath.c_str(), keyPath.c_str());
    // The library's constructor does not throw on a bad certificate or key; it only marks the
    // server invalid.
    if (!ssl->is_valid()) {
        throw std::runtime_error("cannot load the certificate " + certPath + " or the key " +
                                 keyPath);
    }
    server = std::move(ssl);
    const auto poolSize = static_cast<std::size_t>(threads);
    // Called when listening starts; the library takes ownership of the pool. The size is captured
    // by value because the constructor has returned by then.
    server->new_task_queue = [poolSize] { return new httplib::ThreadPool(poolSize); };
    server->set_keep_alive_max_count(100000);
    // An idle connection holds a worker, and holds up a shutdown, for this long.
    server->set_keep_alive_timeout(keepAliveSeconds);
    server->set_payload_max_length(MAX_BODY);
    server->set_tcp_nodelay(true);
    server->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        // The library calls this for error statuses in general, including the 500 that ApiRouter
        // has already filled in, so a body that exists is kept.
        if (!response.body.empty()) return;
        ApiRouter::Write(response, ApiReply::Fail(ErrorMessage(response.status)), response.status);
    });
    // Reached only by exceptions that escape a route's own handling. The exception is left unnamed
    // and its text stays out of the reply.
    server->set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            ApiRouter::Write(response,
                             ApiReply::Fail("Something went wrong, please try again later"), 500);
        });
    if (accessLog) {
        // Method, path and status only: bodies and query strings can carry codes and keys.
        server->set_logger([](const httplib::Request& request, const httplib::Response& response) {
            spdlog::info("{} {} {}", request.method, request.path, response.status);
        });
    }
}

// Defined here because deleting the server needs the complete httplib type, which the header only
// declares.
HttpServer::~HttpServer() = default;

httplib::Server& HttpServer::Routes() {
    return *server;
}

bool HttpServer::MountContent(const std::string& dir) {
    return server->set_mount_point("/content", dir);
}

int HttpServer::Bind(const std::string& host, int port) {
    if (port == 0) return server->bind_to_any_port(host);
    // bind_to_port reports only success or failure, so the result is mapped to the port or -1, as
    // bind_to_any_port already returns.
    return server->bind_to_port(host, port) ? port : -1;
}

void HttpServer::Run() {
    server->listen_after_bind();
}

void HttpServer::Stop() {
    server->stop();
}

bool HttpServer::IsRunning() const {
    return server->is_running();
}

}  // namespace KorvaneServer
