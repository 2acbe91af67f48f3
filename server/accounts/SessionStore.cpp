/*
 * Ties random login keys to users through the sessions table, with an in-memory map in front of
 * it. Create and Revoke write through the caller's transaction, while Find opens its own when the
 * map has no answer. The mutex guards only the map and is not held during database work.
 */
#include "server/accounts/SessionStore.h"

#include "server/core/Crypto.h"
#include "server/db/Database.h"

namespace KorvaneServer {

std::string SessionStore::Create(Transaction& tx, std::int64_t userId, std::int64_t now) {
    std::string key = Crypto::RandomHex(KEY_BYTES);
    tx.Db()
        .Prepare("INSERT INTO sessions (key_hash, user_id, created_at) VALUES (?1, ?2, ?3)")
        .Bind(Crypto::Sha256Hex(key), userId, now)
        .Run();
    // The key is not cached yet, because the caller's transaction may still be rolled back; the
    // first successful Find adds it.
    return key;
}

std::optional<std::int64_t> SessionStore::Find(std::string_view authKey) {
    // Hex takes two characters a byte, so a key has 64; other lengths are turned away without
    // hashing or a query.
    if (authKey.size() != KEY_BYTES * 2) return std::nullopt;
    const std::string hash = Crypto::Sha256Hex(authKey);
    {
        std::lock_guard lock(mutex);
        if (auto found = cache.find(hash); found != cache.end()) return found->second;
    }
    Transaction tx(db);
    Statement& find = tx.Db().Prepare("SELECT user_id FROM sessions WHERE key_hash = ?1");
    find.Bind(hash);
    if (!find.Step()) return std::nullopt;
    const std::int64_t userId = find.Int(0);
    tx.Commit();
    std::lock_guard lock(mutex);
    // A full map is emptied whole instead of tracking the age of entries; the cost is one query
    // for a key when it is next used.
    if (cache.size() >= MAX_CACHED) cache.clear();
    // Two threads may both have looked up the same key; the second emplace then changes nothing.
    cache.emplace(hash, userId);
    return userId;
}

void SessionStore::Revoke(Transaction& tx, std::string_view authKey) {
    const std::string hash = Crypto::Sha256Hex(authKey);
    {
        std::lock_guard lock(mutex);
        cache.erase(hash);
    }
    tx.Db().Prepare("DELETE FROM sessions WHERE key_hash = ?1").Bind(hash).Run();
}

}  // namespace KorvaneServer
