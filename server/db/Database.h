#pragma once

#include "server/db/Statement.h"
#include "server/db/Transaction.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace KorvaneServer {

// The one SQLite connection of the server, in WAL mode with foreign keys on. All access is
// serialised by one mutex (held by a Transaction), which keeps every rule that reads and then
// writes free of races; prepared statements are cached per SQL text.
class Database {
public:
    /// Opens or creates the file and brings the schema up to date. Throws DatabaseError.
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// A cached statement for `sql`, reset; only while a Transaction is held.
    Statement& Prepare(const std::string& sql);
    /// Runs SQL without parameters (schema, pragmas).
    void Exec(const char* sql);
    /// Copies the write-ahead log into the database file on a connection of its own, so the
    /// fsyncs this takes never hold up a request. Called by one thread only.
    void Checkpoint();
    std::int64_t LastInsertId() const;
    int Changes() const;

private:
    friend class Transaction;
    /// Statements left on a row would keep the transaction from ending.
    void ResetBusyStatements();
    sqlite3* db = nullptr;
    sqlite3* checkpointer = nullptr;
    std::string path;
    std::mutex mutex;
    std::unordered_map<std::string, std::unique_ptr<Statement>> statements;
};

}  // namespace KorvaneServer
