#include "server/http/TlsServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <stdexcept>

namespace KorvaneServer {
namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr auto SCAN_INTERVAL = std::chrono::milliseconds(100);
// A busy client sends its next request at once: waiting this long for it in the worker spares
// the trip through the poller, and is short enough that no idle client can hold a worker.
constexpr int LINGER_MS = 20;

// The library accepts and hands each socket over at once; no queue is needed.
class InlineQueue : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override {}
};

SSL_CTX* NewContext(const std::string& certPath, const std::string& keyPath) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx) return nullptr;
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    SSL_CTX_set_options(ctx, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION);
    if (SSL_CTX_use_certificate_chain_file(ctx, certPath.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, keyPath.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(ctx) != 1) {
        SSL_CTX_free(ctx);
        return nullptr;
    }
    return ctx;
}

void Address(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

TlsStream::Peer PeerOf(int fd) {
    TlsStream::Peer peer;
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        Address(address, peer.remoteIp, peer.remotePort);
    length = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        Address(address, peer.localIp, peer.localPort);
    return peer;
}

void SetBlocking(int fd, bool blocking) {
    const int flags = fcntl(fd, F_GETFL, 0);
    fcntl(fd, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK);
}

void SetTimeouts(int fd, int seconds) {
    const timeval timeout{seconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

}  // namespace

TlsServer::TlsServer(const std::string& certPath, const std::string& keyPath, const Limits& limits)
    : context(NewContext(certPath, keyPath)), limits(limits) {
    new_task_queue = [] { return new InlineQueue(); };
    epollFd = epoll_create1(EPOLL_CLOEXEC);
    wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (epollFd < 0 || wakeFd < 0) throw std::runtime_error("cannot create the poller");
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.ptr = nullptr;
    epoll_ctl(epollFd, EPOLL_CTL_ADD, wakeFd, &wake);
    workers = std::make_unique<httplib::ThreadPool>(static_cast<std::size_t>(limits.workers));
    poller = std::thread([this] { PollLoop(); });
}

TlsServer::~TlsServer() {
    Shutdown();
    if (context) SSL_CTX_free(context);
    close(epollFd);
    close(wakeFd);
}

void TlsServer::WidenBacklog() {
    // A second listen() on a listening socket only changes its backlog.
    if (svr_sock_ != INVALID_SOCKET) ::listen(svr_sock_, SOMAXCONN);
}

std::size_t TlsServer::Connections() const {
    std::lock_guard lock(mutex);
    return connections.size();
}

bool TlsServer::process_and_close_socket(socket_t sock) {
    std::unique_lock lock(mutex);
    if (stopping || !context ||
        connections.size() >= static_cast<std::size_t>(limits.maxConnections)) {
        lock.unlock();
        close(sock);
        return false;
    }
    auto owned = std::make_unique<Connection>();
    Connection* connection = owned.get();
    connection->fd = sock;
    connection->ssl = SSL_new(context);
    connection->deadline = SteadyClock::now() + std::chrono::seconds(limits.handshakeSeconds);
    if (!connection->ssl) {
        lock.unlock();
        close(sock);
        return false;
    }
    SSL_set_fd(connection->ssl, sock);
    SSL_set_accept_state(connection->ssl);
    const int on = 1;
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    SetBlocking(sock, false);
    connections.emplace(connection, std::move(owned));
    epoll_event event{};
    event.events = EPOLLIN | EPOLLONESHOT;
    event.data.ptr = connection;
    epoll_ctl(epollFd, EPOLL_CTL_ADD, sock, &event);
    return true;
}

void TlsServer::PollLoop() {
    std::array<epoll_event, 256> events{};
    auto lastScan = SteadyClock::now();
    while (!stopping) {
        const int ready = epoll_wait(epollFd, events.data(), static_cast<int>(events.size()),
                                     static_cast<int>(SCAN_INTERVAL.count()));
        for (int i = 0; i < ready; ++i) {
            auto* connection =
                static_cast<Connection*>(events[static_cast<std::size_t>(i)].data.ptr);
            if (!connection) continue;  // the wake-up of Shutdown
            {
                std::lock_guard lock(mutex);
                connection->busy = true;
            }
            workers->enqueue([this, connection] { Serve(connection); });
        }
        if (SteadyClock::now() - lastScan >= SCAN_INTERVAL) {
            DropExpired();
            lastScan = SteadyClock::now();
        }
    }
}

void TlsServer::DropExpired() {
    const auto now = SteadyClock::now();
    std::lock_guard lock(mutex);
    for (auto it = connections.begin(); it != connections.end();) {
        Connection* connection = (it++)->first;
        if (!connection->busy && connection->deadline <= now) CloseLocked(connection);
    }
}

void TlsServer::Serve(Connection* connection) {
    if (stopping) return Close(connection);
    if (connection->handshaking && !Handshake(connection)) return;
    ServeRequests(connection);
}

bool TlsServer::Handshake(Connection* connection) {
    const int result = SSL_accept(connection->ssl);
    if (result == 1) {
        connection->handshaking = false;
        connection->peer = PeerOf(connection->fd);
        SetBlocking(connection->fd, true);
        SetTimeouts(connection->fd, limits.readSeconds);
        return true;
    }
    switch (SSL_get_error(connection->ssl, result)) {
        case SSL_ERROR_WANT_READ:
            Rearm(connection, EPOLLIN, connection->deadline);
            break;
        case SSL_ERROR_WANT_WRITE:
            Rearm(connection, EPOLLOUT, connection->deadline);
            break;
        default:
            Close(connection);
    }
    return false;
}

void TlsServer::ServeRequests(Connection* connection) {
    for (;;) {
        const auto deadline = SteadyClock::now() + std::chrono::seconds(limits.readSeconds);
        TlsStream stream(connection->ssl, connection->fd, connection->peer, deadline);
        bool closed = false;
        const bool served =
            process_request(stream, stopping.load(), closed, [](httplib::Request&) {});
        if (!served || closed || stopping) return Close(connection);
        // A pipelined request is already decrypted: the poller would never see it.
        if (SSL_pending(connection->ssl) > 0) continue;
        pollfd next{connection->fd, POLLIN, 0};
        if (::poll(&next, 1, LINGER_MS) > 0) continue;
        return Rearm(connection, EPOLLIN,
                     SteadyClock::now() + std::chrono::seconds(limits.keepAliveSeconds));
    }
}

void TlsServer::Rearm(Connection* connection, std::uint32_t events, Deadline deadline) {
    std::lock_guard lock(mutex);
    if (stopping) return CloseLocked(connection);
    connection->busy = false;
    connection->deadline = deadline;
    epoll_event event{};
    event.events = events | EPOLLONESHOT;
    event.data.ptr = connection;
    epoll_ctl(epollFd, EPOLL_CTL_MOD, connection->fd, &event);
}

void TlsServer::Close(Connection* connection) {
    std::lock_guard lock(mutex);
    CloseLocked(connection);
}

void TlsServer::CloseLocked(Connection* connection) {
    epoll_ctl(epollFd, EPOLL_CTL_DEL, connection->fd, nullptr);
    if (!connection->handshaking) {
        SetBlocking(connection->fd, false);  // close_notify, never a wait on the peer
        SSL_shutdown(connection->ssl);
    }
    SSL_free(connection->ssl);
    close(connection->fd);
    connections.erase(connection);
}

void TlsServer::Shutdown() {
    if (stopping.exchange(true)) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t woken = write(wakeFd, &one, sizeof one);
    if (poller.joinable()) poller.join();
    {
        // Workers blocked in a read of a connection wake up to its end.
        std::lock_guard lock(mutex);
        for (const auto& [connection, owned] : connections)
            ::shutdown(connection->fd, SHUT_RDWR);
    }
    workers->shutdown();
    std::lock_guard lock(mutex);
    while (!connections.empty())
        CloseLocked(connections.begin()->first);
}

}  // namespace KorvaneServer
