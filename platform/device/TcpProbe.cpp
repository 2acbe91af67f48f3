/*
 * Tests whether a TCP connection to an endpoint can be opened within a time budget. Probe resolves
 * the host, then walks the resulting addresses in order, starting a non-blocking connect for each
 * and polling it together with the cancel descriptor. One deadline, set before the lookup, is
 * shared by the addresses, so a slow lookup or first address leaves less time for the next. Small
 * owners release the address list and the sockets on each return path.
 */
#include "platform/device/TcpProbe.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// unique_ptr skips its deleter for null, so freeaddrinfo is not called after a failed lookup.
struct AddressListDeleter {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
using AddressList = std::unique_ptr<addrinfo, AddressListDeleter>;

class Socket {
public:
    explicit Socket(int descriptor) : fd(descriptor) {}
    ~Socket() {
        if (fd >= 0) ::close(fd);
    }
    // A copy would close the same descriptor number twice, perhaps after it had been reused.
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int Get() const { return fd; }

private:
    int fd;
};

AddressList Resolve(const ServerEndpoint& endpoint) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type the resolver may list the same address once per type, and each would
    // be tried.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* list = nullptr;
    const std::string port = std::to_string(endpoint.port);
    if (getaddrinfo(endpoint.host.c_str(), port.c_str(), &hints, &list) != 0) return nullptr;
    return AddressList(list);
}

bool Cancelled(int cancelFd) {
    if (cancelFd < 0) return false;
    // A zero time-out makes poll return at once. Nothing is read, so the descriptor stays readable
    // for later checks.
    pollfd check{cancelFd, POLLIN, 0};
    return ::poll(&check, 1, 0) > 0;
}

TcpProbe::Result TryAddress(const addrinfo& address, Clock::time_point deadline, int cancelFd) {
    using Result = TcpProbe::Result;
    Socket socket(::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                           address.ai_protocol));
    if (socket.Get() < 0) return Result::Unreachable;
    if (::connect(socket.Get(), address.ai_addr, address.ai_addrlen) == 0) return Result::Reachable;
    // EINPROGRESS is the normal answer of a non-blocking connect; the loop below waits for its
    // outcome.
    if (errno != EINPROGRESS) return Result::Unreachable;

    while (true) {
        // Worked out anew each turn, so an interrupted poll does not extend the wait. The cast
        // drops fractions: less than 1 ms left counts as spent.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return Result::Unreachable;
        pollfd waits[2] = {{socket.Get(), POLLOUT, 0}, {cancelFd, POLLIN, 0}};
        const int ready = ::poll(waits, cancelFd >= 0 ? 2 : 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return Result::Unreachable;
        // Looked at before the socket, so a cancel wins when both are ready.
        if (cancelFd >= 0 && (waits[1].revents & POLLIN)) return Result::Cancelled;
        if (ready == 0) continue;  // the deadline check above ends the loop
        // A connect that ends wakes poll whether it worked or failed; SO_ERROR tells which, 0
        // meaning connected.
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(socket.Get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0)
            return Result::Unreachable;
        return error == 0 ? Result::Reachable : Result::Unreachable;
    }
}

}  // namespace

TcpProbe::Result TcpProbe::Probe(const ServerEndpoint& endpoint, std::chrono::milliseconds timeout,
                                 int cancelFd) {
    if (!endpoint.Valid()) return Result::Unreachable;
    const Clock::time_point deadline = Clock::now() + timeout;
    const AddressList addresses = Resolve(endpoint);
    // The lookup cannot be interrupted, so a cancel that came during it is noticed here, before a
    // connect starts.
    if (Cancelled(cancelFd)) return Result::Cancelled;
    for (const addrinfo* a = addresses.get(); a; a = a->ai_next) {
        const Result result = TryAddress(*a, deadline, cancelFd);
        if (result != Result::Unreachable) return result;
        if (Clock::now() >= deadline) break;
    }
    return Result::Unreachable;
}

}  // namespace platform
