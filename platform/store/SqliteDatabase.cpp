/*
 * Opens a SQLite file, proves that it holds the expected table, and wraps the connection in an
 * object that closes it. An attempt runs in a fixed order: prepare the file, connect, harden the
 * connection, probe the content, then set the journal and create the table if the file is fresh.
 * Its verdict steers Open: Ok hands the connection on, Failed gives up and leaves the file where
 * it is, and Damaged moves the file aside and tries once more with a new one.
 */
#include "platform/store/SqliteDatabase.h"

#include "platform/engine/Log.h"
#include "platform/store/StoreFiles.h"

#include <sqlite3.h>

#include <utility>
#include <vector>

namespace platform {
namespace fs = std::filesystem;
namespace {

/// Beyond this a busy file (the sqlite3 tool holding a write, a second client) is an error.
constexpr int BUSY_TIMEOUT_MS = 1000;
/// The log file is cut back to this after a checkpoint, so it never stays large.
constexpr int WAL_SIZE_LIMIT_BYTES = 1 << 20;

// The split decides whether the user's file gets moved, so a passing problem such as a lock must
// end up as Failed, not Damaged.
enum class Verdict {
    Ok,
    Damaged,  ///< the file is not a usable store of ours: move it aside
    Failed,   ///< the file may be fine but cannot be used now (folder, locks, memory)
};

// A default-constructed Attempt means success, which is why the steps below return {} when they
// are done.
struct Attempt {
    Verdict verdict = Verdict::Ok;
    std::string reason;
};

/// Closes the connection unless it was handed on.
struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
    sqlite3* Release() { return std::exchange(db, nullptr); }
};

// Masks the extended code down to its primary one before judging it: SQLITE_CORRUPT_INDEX is 779,
// and 779 & 0xff is 11, SQLITE_CORRUPT. The message is copied at once, because a later call on the
// connection can replace it. Without a connection the generic text for the code is used.
Attempt FromCode(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    const bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return {damaged ? Verdict::Damaged : Verdict::Failed, std::move(reason)};
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // SQL NULL comes back as a null pointer, which std::string must not be built from.
    return text ? text : "";
}

/// Runs a statement of constant text and gives the first column of its first row.
int QueryFirst(sqlite3* db, const char* sql, std::string& text, int64_t* number = nullptr) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            text = ColumnText(statement, 0);
            if (number) *number = sqlite3_column_int64(statement, 0);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            // No row counts as success and leaves text and number as the caller set them.
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

struct SchemaObject {
    std::string type, name, sql;
    bool hasSql = false;
};

int ReadSchema(sqlite3* db, std::vector<SchemaObject>& objects) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_schema", -1, &statement,
                                nullptr);
    // The condition steps and tests in one go, and the body sets rc back to SQLITE_OK so that the
    // next round is entered. The loop thus ends with SQLITE_DONE after the last row, or with the
    // error that stopped it.
    while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        SchemaObject object;
        object.type = ColumnText(statement, 0);
        object.name = ColumnText(statement, 1);
        // Kept apart from the text because ColumnText turns NULL into an empty string, and IsOurs
        // needs to know that an index has no SQL of its own.
        object.hasSql = sqlite3_column_type(statement, 2) != SQLITE_NULL;
        object.sql = ColumnText(statement, 2);
        objects.push_back(std::move(object));
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

/// Ours means: our one table, as we create it, plus the index SQLite makes for its key.
bool IsOurs(const std::vector<SchemaObject>& objects, const SqliteSchema& schema) {
    // For a table named prefs the prefix is "sqlite_autoindex_prefs_", which matches an index
    // called "sqlite_autoindex_prefs_1". Any other object, such as a view, a trigger or a second
    // table, makes the file foreign.
    const std::string autoIndex = "sqlite_autoindex_" + std::string(schema.table) + "_";
    int tables = 0;
    for (const SchemaObject& object : objects) {
        if (object.type == "table" && object.name == schema.table && object.sql == schema.create) {
            ++tables;
        } else if (!(object.type == "index" && !object.hasSql &&
                     object.name.rfind(autoIndex, 0) == 0)) {
            return false;
        }
    }
    return tables == 1;
}

// Judges the content without writing to it. Sets fresh when there are no schema objects and no
// application id, which tells Configure to create the table. A query that fails is sorted by
// FromCode, so a locked file is not taken for a damaged one.
Attempt Probe(sqlite3* db, const SqliteSchema& schema, bool& fresh) {
    std::string text;
    if (int rc = QueryFirst(db, "PRAGMA quick_check(1)", text); rc != SQLITE_OK)
        return FromCode(db, rc);
    if (text != "ok") return {Verdict::Damaged, "integrity check: " + text};
    int64_t applicationId = 0;
    if (int rc = QueryFirst(db, "PRAGMA application_id", text, &applicationId); rc != SQLITE_OK)
        return FromCode(db, rc);
    std::vector<SchemaObject> objects;
    if (int rc = ReadSchema(db, objects); rc != SQLITE_OK) return FromCode(db, rc);
    // Both conditions matter: a file without tables that carries an id is not fresh, and it fails
    // the checks below.
    fresh = objects.empty() && applicationId == 0;
    if (fresh) return {};
    if (applicationId != 0 && applicationId != schema.applicationId)
        return {Verdict::Damaged, "the file belongs to another program"};
    if (!IsOurs(objects, schema))
        return {Verdict::Damaged, "its tables are not a " + std::string(schema.label) + "'s"};
    return {};
}

// Runs after Probe, so the journal mode is changed only on a file that was accepted. The mode is
// stored in the file, while the synchronous and size limit settings belong to this connection and
// are needed at each open.
Attempt Configure(sqlite3* db, const SqliteSchema& schema, Durability durability, bool fresh) {
    std::string mode;
    if (int rc = QueryFirst(db, "PRAGMA journal_mode=WAL", mode); rc != SQLITE_OK)
        return FromCode(db, rc);
    // Still atomic in another journal mode, only slower: say so, but go on.
    if (mode != "wal")
        Log::Info("{}: no write-ahead log on this file system; using the {} journal", schema.label,
                  mode);
    const std::string pragmas =
        std::string(durability == Durability::PowerLoss ? "PRAGMA synchronous=FULL;"
                                                        : "PRAGMA synchronous=NORMAL;") +
        "PRAGMA journal_size_limit=" + std::to_string(WAL_SIZE_LIMIT_BYTES) + ";";
    if (int rc = sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return FromCode(db, rc);
    if (!fresh) return {};
    // Only constants of ours go into this text.
    const std::string create = "BEGIN IMMEDIATE;" + std::string(schema.create) +
                               ";PRAGMA application_id=" + std::to_string(schema.applicationId) +
                               ";COMMIT;";
    if (int rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        // The reason has to be taken before the rollback, which would replace the connection's
        // message. If BEGIN itself failed, there is nothing to roll back and that error is
        // ignored.
        Attempt failed = FromCode(db, rc);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        // Another process starting at the same moment may have created it first.
        bool stillFresh = true;
        // Success here needs a file that passes and is no longer fresh; one that is still fresh
        // has no table, so the first error is reported.
        const Attempt again = Probe(db, schema, stillFresh);
        return again.verdict == Verdict::Ok && !stillFresh ? again : failed;
    }
    return {};
}

// The caller owns the connection through the whole attempt, so it gets closed on any early return.
Attempt TryOpen(const fs::path& file, const SqliteSchema& schema, Durability durability,
                Connection& connection) {
    std::string error;
    switch (storefiles::PrepareOwnerOnlyFile(file, error)) {
        case storefiles::PrepareResult::Unreadable:
            return {Verdict::Damaged, error};
        case storefiles::PrepareResult::CannotCreate:
            return {Verdict::Failed, error};
        case storefiles::PrepareResult::Ready:
            break;
    }
    // SQLITE_OPEN_CREATE is absent, so the file must exist by now, with the permissions the
    // prepare step gave it. NOFOLLOW refuses a symbolic link, NOMUTEX means that two threads must
    // not use the connection at once, and EXRESCODE is why FromCode masks its codes.
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    // SQLite usually hands out a connection even when opening fails; it carries the message and
    // still has to be closed.
    if (int rc = sqlite3_open_v2(file.c_str(), &connection.db, flags, nullptr); rc != SQLITE_OK)
        return FromCode(connection.db, rc);
    sqlite3_busy_timeout(connection.db, BUSY_TIMEOUT_MS);
    // The file is outside input: nothing in it may run functions or rewrite the schema.
    sqlite3_db_config(connection.db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(connection.db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    bool fresh = false;
    if (Attempt probe = Probe(connection.db, schema, fresh); probe.verdict != Verdict::Ok)
        return probe;
    return Configure(connection.db, schema, durability, fresh);
}

}  // namespace

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const fs::path& file,
                                                     const SqliteSchema& schema,
                                                     Durability durability) {
    Connection first;
    const Attempt attempt = TryOpen(file, schema, durability, first);
    if (attempt.verdict == Verdict::Ok)
        return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(first.Release(), file));
    // The connection must be closed before the file is moved. Release empties the guard, so its
    // destructor then closes null, which does nothing.
    sqlite3_close_v2(first.Release());
    if (attempt.verdict == Verdict::Failed) {
        Log::Error("{}: cannot open {}: {}", schema.label, file.string(), attempt.reason);
        return nullptr;
    }
    std::string error;
    const std::optional<fs::path> aside = storefiles::MoveAside(file, error);
    if (!aside) {
        Log::Error("{}: {} is unreadable ({}) and cannot be moved aside: {}", schema.label,
                   file.string(), attempt.reason, error);
        return nullptr;
    }
    Connection second;
    // One retry only: a second failure of either kind returns nullptr, so a folder that keeps
    // yielding bad files cannot cause a loop.
    const Attempt retry = TryOpen(file, schema, durability, second);
    if (retry.verdict != Verdict::Ok) {
        Log::Error(
            "{}: {} was unreadable ({}) and is kept as {}, but a new one cannot be opened: {}",
            schema.label, file.string(), attempt.reason, aside->filename().string(), retry.reason);
        return nullptr;
    }
    Log::Error("{}: {} was unreadable ({}); kept as {} and started empty", schema.label,
               file.string(), attempt.reason, aside->filename().string());
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(second.Release(), file));
}

SqliteDatabase::~SqliteDatabase() {
    // With close_v2, a statement that is still open delays the real close until it is finalized.
    sqlite3_close_v2(db);
}

std::string SqliteDatabase::LastError() const {
    return sqlite3_errmsg(db);
}

}  // namespace platform
