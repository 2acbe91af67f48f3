/*
 * Creates, looks up and revokes login keys, with the sessions table as the record and an in-memory
 * cache in front of it, both keyed by the key's hash. Find answers from the cache while the last
 * written use is recent, and otherwise goes to the database, which expires the session or renews
 * it. The mutex guards the cache alone and is not held during database work. Create and Revoke run
 * in the caller's transaction, while Find opens and commits its own.
 */
#include "server/accounts/SessionStore.h"

#include "server/core/Clock.h"
#include "server/core/Crypto.h"
#include "server/db/Database.h"

#include <algorithm>

namespace KorvaneServer {

// Half the idle time, held between 1 and 60 seconds: an idle time of 30 gives 15, a day gives 60.
// The recorded use thus lags behind the real one by less than the idle time allows.
SessionStore::SessionStore(Database& db, const Clock& clock, std::int64_t idleSeconds)
    : db(db),
      clock(clock),
      idleSeconds(idleSeconds),
      touchSeconds(std::clamp<std::int64_t>(idleSeconds / 2, 1, MAX_TOUCH_SECONDS)) {}

std::string SessionStore::Create(Transaction& tx, std::int64_t userId, std::int64_t now) {
    std::string key = Crypto::RandomHex(KEY_BYTES);
    tx.Db()
        .Prepare(
            "INSERT INTO sessions (key_hash, user_id, created_at, last_used_at) "
            "VALUES (?1, ?2, ?3, ?3)")
        .Bind(Crypto::Sha256Hex(key), userId, now)
        .Run();
    return key;
}

std::optional<std::int64_t> SessionStore::Find(std::string_view authKey) {
    // Text of the wrong length cannot be a key, so it costs neither a hash nor a query.
    if (authKey.size() != KEY_BYTES * 2) return std::nullopt;
    const std::string hash = Crypto::Sha256Hex(authKey);
    const std::int64_t now = clock.Now();
    {
        std::lock_guard lock(mutex);
        if (auto found = cache.find(hash); found != cache.end()) {
            // Use is written down at most every touchSeconds, so most calls stay read-only.
            if (now - found->second.lastUsed < touchSeconds) return found->second.userId;
            // emplace below does not overwrite, so a stale entry left here would keep its old time
            // and send each later call to the database.
            cache.erase(found);
        }
    }
    Transaction tx(db);
    Statement& find =
        tx.Db().Prepare("SELECT user_id, last_used_at FROM sessions WHERE key_hash = ?1");
    find.Bind(hash);
    if (!find.Step()) return std::nullopt;
    const std::int64_t userId = find.Int(0);
    const std::int64_t lastUsed = find.Int(1);
    find.Reset();
    // A key idle for exactly idleSeconds is still live.
    if (now - lastUsed > idleSeconds) {
        tx.Db().Prepare("DELETE FROM sessions WHERE key_hash = ?1").Bind(hash).Run();
        tx.Commit();
        return std::nullopt;
    }
    tx.Db()
        .Prepare("UPDATE sessions SET last_used_at = ?2 WHERE key_hash = ?1")
        .Bind(hash, now)
        .Run();
    tx.Commit();
    std::lock_guard lock(mutex);
    // A full cache is emptied whole; the sessions stay in the database and each key returns on its
    // next use.
    if (cache.size() >= MAX_CACHED) cache.clear();
    cache.emplace(hash, Cached{userId, now});
    return userId;
}

// Without the cache erase, Find could go on accepting the key for up to touchSeconds.
void SessionStore::Revoke(Transaction& tx, std::string_view authKey) {
    const std::string hash = Crypto::Sha256Hex(authKey);
    {
        std::lock_guard lock(mutex);
        cache.erase(hash);
    }
    tx.Db().Prepare("DELETE FROM sessions WHERE key_hash = ?1").Bind(hash).Run();
}

}  // namespace KorvaneServer
