#pragma once
// One owner-only SQLite file with a fixed schema, opened in write-ahead-log mode. A file that
// is damaged or is not ours is logged once, moved aside and replaced by an empty one, so a
// store never crashes on a bad file and never silently drops what the player had.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace platform {

/// What a file must hold to be ours: exactly this one table (its SQL text as written here).
struct SqliteSchema {
    std::string_view label;   ///< names the store in log lines ("settings store")
    int32_t applicationId;    ///< stamped in the file header; 0 (unstamped) is accepted too
    std::string_view table;   ///< the one table
    std::string_view create;  ///< its CREATE TABLE statement
};

/// How far a committed write survives. Both keep every value whole (old or new) in any case.
enum class Durability {
    ProcessCrash,  ///< survives a killed process; a power cut may lose the last writes
    PowerLoss,     ///< also survives a power cut; each write waits for the disk (fsync)
};

class SqliteDatabase {
public:
    /// Opens `file`, creating it (mode 0600) with the schema when missing or empty. nullptr,
    /// with one log line, when no usable file can be had at that path.
    static std::unique_ptr<SqliteDatabase> Open(const std::filesystem::path& file,
                                                const SqliteSchema& schema, Durability durability);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    sqlite3* Handle() const { return db; }
    const std::filesystem::path& File() const { return file; }
    /// The last error of the connection, for log lines.
    std::string LastError() const;

private:
    SqliteDatabase(sqlite3* db, std::filesystem::path file) : db(db), file(std::move(file)) {}

    sqlite3* db;
    std::filesystem::path file;
};

}  // namespace platform
