#pragma once

#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace KorvaneServer {

class TlsServer;

// The HTTPS listener: TLS from a certificate and key file, `threads` workers that only run once a
// connection has bytes to read (see TlsServer), bodies up to MAX_BODY, a JSON envelope for every
// error status, and no exception text or stack in any reply.
class HttpServer {
public:
    static constexpr std::size_t MAX_BODY = 256 * 1024;  ///< bytes

    struct ConnectionLimits {
        int threads = 64;
        int keepAliveSeconds = 5;
        int handshakeSeconds = 5;
        int readSeconds = 5;
        int maxConnections = 4096;
    };

    /// Throws std::runtime_error when the certificate or key cannot be loaded.
    HttpServer(const std::string& certPath, const std::string& keyPath,
               const ConnectionLimits& limits, bool accessLog);
    ~HttpServer();

    httplib::Server& Routes();
    /// Serves the files under `dir` at /content/.
    bool MountContent(const std::string& dir);
    /// Binds to host:port (port 0: any free port); the bound port, or -1.
    int Bind(const std::string& host, int port);
    /// Serves until Stop(); returns at once if not bound.
    void Run();
    void Stop();
    bool IsRunning() const;

private:
    std::unique_ptr<TlsServer> server;
};

}  // namespace KorvaneServer
