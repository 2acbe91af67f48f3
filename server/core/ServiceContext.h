#pragma once

#include <string>

namespace KorvaneServer {

class Clock;
class Database;
class DevOutbox;
class SessionStore;
struct ServerConfig;

// What every endpoint module is built from: the settings, the clock, the database and, with
// --dev, the development outbox and endpoints.
struct ServiceContext {
    const ServerConfig& config;
    Clock& clock;
    Database& db;
    DevOutbox& outbox;
    SessionStore& sessions;
    bool dev = false;
    std::string publicBaseUrl;  ///< https://host:port the server is reached at
};

}  // namespace KorvaneServer
