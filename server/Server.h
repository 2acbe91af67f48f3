#pragma once

#include "server/ServerOptions.h"
#include "server/core/Clock.h"
#include "server/core/ServerConfig.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace KorvaneServer {

class AddressLimiter;
class ApiRouter;
class Database;
class DevOutbox;
class HttpServer;
class RaceSettlement;
class SessionStore;
struct ServiceContext;

// The whole server: settings, database, endpoint modules, the HTTPS listener and the time-out
// sweeper. Used by main() and, in-process, by the tests.
class Server {
public:
    /// Loads the settings and opens the database; throws std::runtime_error with a readable
    /// message when either is unusable.
    explicit Server(ServerOptions options);
    ~Server();

    /// Binds and starts serving on a thread of its own; the bound port.
    int Start();
    void Stop();
    /// Applies every due race time-out now; the number of races changed.
    int SweepNow();

    Clock& GetClock() { return clock; }
    const ServerConfig& Config() const { return config; }
    int Port() const { return port; }

private:
    void RegisterEndpoints();
    void RegisterDevEndpoints(ApiRouter& router);
    void SweepLoop();

    ServerOptions options;
    ServerConfig config;
    Clock clock;
    int port = -1;
    std::unique_ptr<Database> db;
    std::unique_ptr<DevOutbox> outbox;
    std::unique_ptr<SessionStore> sessions;
    std::unique_ptr<AddressLimiter> limiter;
    std::unique_ptr<HttpServer> http;
    std::unique_ptr<ServiceContext> context;
    std::unique_ptr<RaceSettlement> settlement;
    std::shared_ptr<void> services;  ///< the endpoint modules, alive as long as the routes

    std::thread listener;
    std::atomic<bool> listenerDone{false};
    std::thread sweeper;
    std::mutex sweepMutex;
    std::condition_variable sweepWake;
    bool stopping = false;
};

}  // namespace KorvaneServer
