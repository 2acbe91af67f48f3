#pragma once

#include <httplib.h>

#include <chrono>
#include <string>

namespace KorvaneServer {

// One request's view of a TLS connection whose handshake is done: blocking reads and writes on
// a socket with send and receive time-outs, and a deadline for the whole request, so a client
// that trickles bytes cannot keep a worker.
class TlsStream : public httplib::Stream {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    struct Peer {
        std::string remoteIp, localIp;
        int remotePort = 0, localPort = 0;
    };

    TlsStream(SSL* ssl, int fd, const Peer& peer, Deadline deadline)
        : ssl(ssl), fd(fd), peer(peer), deadline(deadline) {}

    bool is_readable() const override;
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    int socket() const override { return fd; }

private:
    SSL* ssl;
    int fd;
    const Peer& peer;
    Deadline deadline;
};

}  // namespace KorvaneServer
