#pragma once
// Test helper: TCP sockets on 127.0.0.1 at a free port. Listening accepts connections;
// NotListening keeps the port bound but refuses them; Saturated listens with a full accept
// queue, so a further connect neither succeeds nor fails until its time-out.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace platform::test {

class LocalListener {
public:
    enum class Mode { Listening, NotListening, Saturated };

    explicit LocalListener(Mode mode = Mode::Listening) {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_in address = Loopback(0);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ADD_FAILURE() << "bind failed";
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        if (mode == Mode::Listening) ::listen(fd, 16);
        if (mode == Mode::Saturated) {
            ::listen(fd, 0);
            // Fills the one-entry queue; nobody accepts it.
            filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in target = Loopback(port);
            if (::connect(filler, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0)
                ADD_FAILURE() << "filler connect failed";
        }
    }
    ~LocalListener() {
        if (filler >= 0) ::close(filler);
        ::close(fd);
    }
    LocalListener(const LocalListener&) = delete;
    LocalListener& operator=(const LocalListener&) = delete;

    uint16_t Port() const { return port; }

    /// Whether a connection waits in the accept queue (taken and closed when so).
    bool TakePendingConnection() {
        const int accepted = ::accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (accepted < 0) return false;
        ::close(accepted);
        return true;
    }

    /// Whether some socket of this machine is trying to connect to this port (SYN sent, no
    /// answer yet), read from /proc/net/tcp.
    bool ConnectAttemptInFlight() const {
        std::ifstream table("/proc/net/tcp");
        std::string line;
        std::getline(table, line);  // header
        char wanted[8];
        std::snprintf(wanted, sizeof wanted, ":%04X", port);
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            fields >> slot >> local >> remote >> state;
            if (state == "02" && remote.ends_with(wanted)) return true;
        }
        return false;
    }

private:
    static sockaddr_in Loopback(uint16_t port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    int fd = -1;
    int filler = -1;
    uint16_t port = 0;
};

}  // namespace platform::test
