#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace KorvaneServer {

class Clock;
class Database;
class Transaction;

// Login keys: 32 random bytes shown to the client once as hex, kept only as their SHA-256. A key
// not used for `idleSeconds` is dead. Keys found live are remembered in memory (by hash) so the
// key check of most after-login calls costs no database transaction; the time of use is written
// at most every touchSeconds, and logging out forgets a key in both places.
class SessionStore {
public:
    static constexpr std::size_t KEY_BYTES = 32;
    static constexpr std::size_t MAX_CACHED = 100000;
    static constexpr std::int64_t MAX_TOUCH_SECONDS = 60;

    SessionStore(Database& db, const Clock& clock, std::int64_t idleSeconds);

    /// Creates a key for the user and returns it in the clear (the only time it exists so).
    std::string Create(Transaction& tx, std::int64_t userId, std::int64_t now);
    /// The user a key belongs to, if it is a live key; counts as a use of the key.
    std::optional<std::int64_t> Find(std::string_view authKey);
    void Revoke(Transaction& tx, std::string_view authKey);

private:
    struct Cached {
        std::int64_t userId = 0;
        std::int64_t lastUsed = 0;  ///< as last written to the database
    };
    Database& db;
    const Clock& clock;
    const std::int64_t idleSeconds;
    const std::int64_t touchSeconds;
    std::mutex mutex;
    std::unordered_map<std::string, Cached> cache;  ///< key hash -> user and last use
};

}  // namespace KorvaneServer
