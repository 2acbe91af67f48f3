/*
 * Carries one request's bytes through OpenSSL and reports failures as -1, with a single fixed
 * deadline behind both the readiness check and reads that may block, while writes do not consult
 * it.
 */
#include "server/http/TlsStream.h"

#include <poll.h>

#include <climits>

namespace KorvaneServer {

bool TlsStream::is_readable() const {
    // Bytes OpenSSL has already decrypted no longer show on the socket, so poll alone would miss
    // them.
    if (SSL_pending(ssl) > 0) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd one{fd, POLLIN, 0};
    return ::poll(&one, 1, static_cast<int>(left.count())) > 0;
}

ssize_t TlsStream::read(char* ptr, size_t size) {
    // Bytes already decrypted cost no wait; only a read that may block checks the deadline.
    if (SSL_pending(ssl) <= 0 && std::chrono::steady_clock::now() >= deadline) return -1;
    const int n = SSL_read(ssl, ptr, static_cast<int>(std::min<size_t>(size, INT_MAX)));
    return n >= 0 ? n : -1;
}

ssize_t TlsStream::write(const char* ptr, size_t size) {
    // Handled here because 0 from SSL_write would count as a failure below.
    if (size == 0) return 0;
    const int n = SSL_write(ssl, ptr, static_cast<int>(std::min<size_t>(size, INT_MAX)));
    return n > 0 ? n : -1;
}

void TlsStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    ip = peer.remoteIp;
    port = peer.remotePort;
}

void TlsStream::get_local_ip_and_port(std::string& ip, int& port) const {
    ip = peer.localIp;
    port = peer.localPort;
}

}  // namespace KorvaneServer
