#include "server/http/HttpServer.h"

#include "server/http/ApiRouter.h"
#include "server/http/TlsServer.h"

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

HttpServer::HttpServer(const std::string& certPath, const std::string& keyPath,
                       const ConnectionLimits& limits, bool accessLog) {
    server = std::make_unique<TlsServer>(
        certPath, keyPath,
        TlsServer::Limits{limits.threads, limits.handshakeSeconds, limits.readSeconds,
                          limits.keepAliveSeconds, limits.maxConnections});
    if (!server->is_valid()) {
        throw std::runtime_error("cannot load the certificate " + certPath + " or the key " +
                                 keyPath);
    }
    // Only what the Keep-Alive header tells the client: TlsServer closes idle connections.
    server->set_keep_alive_max_count(100000);
    server->set_keep_alive_timeout(limits.keepAliveSeconds);
    server->set_payload_max_length(MAX_BODY);
    server->set_tcp_nodelay(true);
    server->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return;
        ApiRouter::Write(response, ApiReply::Fail(ErrorMessage(response.status)), response.status);
    });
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
    const int bound =
        port == 0 ? server->bind_to_any_port(host) : (server->bind_to_port(host, port) ? port : -1);
    if (bound > 0) server->WidenBacklog();
    return bound;
}

void HttpServer::Run() {
    server->listen_after_bind();
}

void HttpServer::Stop() {
    server->stop();
    server->Shutdown();
}

bool HttpServer::IsRunning() const {
    return server->is_running();
}

}  // namespace KorvaneServer
