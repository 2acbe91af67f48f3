#pragma once

#include <cstdint>
#include <string>

namespace KorvaneServer {

// The start options of korvane-server.
struct ServerOptions {
    bool dev = false;
    std::string host = "127.0.0.1";
    int port = 8443;  ///< 0: any free port
    std::string dbPath = "var/korvane-server.db";
    std::string contentDir;  ///< empty: no /content/
    std::string configPath;  ///< empty: built-in settings only
    std::string certPath = "var/server.crt";
    std::string keyPath = "var/server.key";
    bool accessLog = false;
    /// File holding the secret shared with the room service (tickets and room reports); read
    /// when it exists, required when given explicitly.
    std::string roomSecretPath = "var/rooms.secret";
    bool roomSecretRequired = false;
    std::int64_t seedPlayers = 0;  ///< with --dev: players to seed into a database without them
    std::int64_t seedRaces = 0;    ///< completed races between the seeded players
    std::uint64_t seedRandom = 1;  ///< the same number seeds the same players and races
};

}  // namespace KorvaneServer
