#pragma once
// One prepared SQLite statement, owned: finalized on destruction. Values only ever reach SQL
// as bound parameters.
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteStatement {
public:
    SqliteStatement() = default;
    /// Prepares `sql` for repeated use; an invalid statement (check with bool) on failure.
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    explicit operator bool() const { return statement != nullptr; }

    /// Resets the statement when it goes out of scope, so no read stays open between calls
    /// (an open read would pin the write-ahead log and hold back checkpoints).
    class Use {
    public:
        explicit Use(const SqliteStatement& s) : statement(s) {}
        ~Use() { statement.Reset(); }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        const SqliteStatement& statement;
    };

    // Binding and stepping do not change what the statement is, so they work on a const one:
    // the stores' getters are const.
    bool BindText(int index, std::string_view text) const;
    bool BindBlob(int index, std::string_view bytes) const;
    bool BindInt(int index, int64_t value) const;
    bool BindDouble(int index, double value) const;
    /// SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() const;
    void Reset() const;

    int ColumnType(int column) const;
    int64_t ColumnInt(int column) const;
    double ColumnDouble(int column) const;
    std::string ColumnText(int column) const;
    bool ColumnIs(int column, std::string_view text) const;

private:
    sqlite3_stmt* statement = nullptr;
};

}  // namespace platform
