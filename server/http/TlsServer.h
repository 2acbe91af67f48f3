#pragma once

#include "server/http/TlsStream.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

namespace KorvaneServer {

// The HTTPS listener's connections. The library's own TLS server does the handshake and waits
// for the next keep-alive request inside a worker, so idle or half-open connections hold every
// worker. Here one poller thread watches all connections that are not being served: a worker
// only runs a handshake step or a request once bytes have arrived, and a connection that has
// not finished its handshake, or sent its next request, in time is dropped by the poller.
class TlsServer : public httplib::Server {
public:
    struct Limits {
        int workers = 64;
        int handshakeSeconds = 5;
        int readSeconds = 5;       ///< a request's head and body must arrive within this
        int keepAliveSeconds = 5;  ///< an idle connection is closed after this
        int maxConnections = 4096;
    };

    TlsServer(const std::string& certPath, const std::string& keyPath, const Limits& limits);
    ~TlsServer() override;

    bool is_valid() const override { return context != nullptr; }
    /// Stops accepting, closes every connection and joins the threads. Call after stop().
    void Shutdown();
    /// The library listens with a backlog of 5, so a burst of connections has its SYNs dropped
    /// and retried a second later; call after binding.
    void WidenBacklog();
    /// Open connections (handshaking, idle or being served).
    std::size_t Connections() const;

private:
    using Deadline = TlsStream::Deadline;
    struct Connection {
        int fd = -1;
        SSL* ssl = nullptr;
        bool handshaking = true;
        bool busy = false;  ///< owned by a worker; the poller leaves it alone
        Deadline deadline;
        TlsStream::Peer peer;
    };

    bool process_and_close_socket(socket_t sock) override;
    void PollLoop();
    void Serve(Connection* connection);
    /// One non-blocking handshake step; false when the connection was handed back or closed.
    bool Handshake(Connection* connection);
    void ServeRequests(Connection* connection);
    /// Back to the poller, waiting for `events` until `deadline`.
    void Rearm(Connection* connection, std::uint32_t events, Deadline deadline);
    void Close(Connection* connection);
    void CloseLocked(Connection* connection);
    void DropExpired();

    SSL_CTX* context = nullptr;
    Limits limits;
    int epollFd = -1;
    int wakeFd = -1;
    std::atomic<bool> stopping{false};
    std::unique_ptr<httplib::ThreadPool> workers;
    std::thread poller;
    mutable std::mutex mutex;
    std::unordered_map<Connection*, std::unique_ptr<Connection>> connections;
};

}  // namespace KorvaneServer
