#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace KorvaneServer {

class Database;
class Transaction;

// Login keys: 32 random bytes shown to the client once as hex, kept only as their SHA-256.
// Keys found live are remembered in memory (by hash) so the key check of every after-login call
// costs no database transaction; logging out forgets them in both places.
class SessionStore {
public:
    static constexpr std::size_t KEY_BYTES = 32;
    static constexpr std::size_t MAX_CACHED = 100000;

    explicit SessionStore(Database& db) : db(db) {}

    /// Creates a key for the user and returns it in the clear (the only time it exists so).
    std::string Create(Transaction& tx, std::int64_t userId, std::int64_t now);
    /// The user a key belongs to, if it is a live key.
    std::optional<std::int64_t> Find(std::string_view authKey);
    void Revoke(Transaction& tx, std::string_view authKey);

private:
    Database& db;
    std::mutex mutex;
    std::unordered_map<std::string, std::int64_t> cache;  ///< key hash -> user id
};

}  // namespace KorvaneServer
