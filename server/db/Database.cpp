#include "server/db/Database.h"

#include "server/db/Schema.h"

#include <sqlite3.h>

namespace KorvaneServer {

Database::Database(const std::string& file) : path(file) {
    // NOMUTEX turns off SQLite's own locking per connection, so callers must serialise their use
    // of it.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails; it carries the message and
        // must still be closed.
        const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        db = nullptr;
        throw DatabaseError("cannot open database " + path + ": " + message);
    }
    sqlite3_busy_timeout(db, 5000);
    try {
        Exec("PRAGMA journal_mode=WAL");
        // NORMAL in WAL mode survives a killed process; only a power cut may lose the last commits.
        Exec("PRAGMA synchronous=NORMAL");
        Exec("PRAGMA foreign_keys=ON");
        // Checkpoints run from Checkpoint(), not inside a committing request.
        Exec("PRAGMA wal_autocheckpoint=0");
        Schema::Migrate(*this);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the clean-up is done here.
        // Statements go first, because sqlite3_close refuses while any are left.
        statements.clear();
        sqlite3_close(db);
        throw;
    }
}

Database::~Database() {
    statements.clear();
    if (checkpointer) {
        sqlite3_wal_checkpoint_v2(checkpointer, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                  nullptr);
        sqlite3_close(checkpointer);
    }
    sqlite3_close(db);
}

void Database::Checkpoint() {
    if (!checkpointer) {
        if (sqlite3_open_v2(path.c_str(), &checkpointer,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            sqlite3_close(checkpointer);
            checkpointer = nullptr;
            return;
        }
        sqlite3_busy_timeout(checkpointer, 1000);
        // A connection learns that the file is in WAL mode only when it first reads it; until
        // then a checkpoint on it copies nothing.
        sqlite3_exec(checkpointer, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    }
    // PASSIVE never waits for or blocks the request connection.
    sqlite3_wal_checkpoint_v2(checkpointer, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

// The same SQL text gives the same Statement, so preparing it again resets a result that is still
// being read.
Statement& Database::Prepare(const std::string& sql) {
    auto found = statements.find(sql);
    if (found == statements.end()) {
        found = statements.emplace(sql, std::make_unique<Statement>(db, sql)).first;
    }
    found->second->Reset();
    return *found->second;
}

void Database::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("database exec: " + message);
    }
}

// Asks SQLite for the connection's statements rather than walking the cache.
void Database::ResetBusyStatements() {
    for (sqlite3_stmt* stmt = sqlite3_next_stmt(db, nullptr); stmt != nullptr;
         stmt = sqlite3_next_stmt(db, stmt)) {
        if (sqlite3_stmt_busy(stmt)) sqlite3_reset(stmt);
    }
}

std::int64_t Database::LastInsertId() const {
    return sqlite3_last_insert_rowid(db);
}

int Database::Changes() const {
    return sqlite3_changes(db);
}

}  // namespace KorvaneServer
