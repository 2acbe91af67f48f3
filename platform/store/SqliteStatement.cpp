/*
 * Owns one prepared SQLite statement and wraps binding, stepping and reading its columns. A round
 * is bind, step, read, then Reset before the next use. Parameters are numbered from 1 and columns
 * from 0, as in SQLite. Column values are valid to read only while Step's last result was a row.
 */
#include "platform/store/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

namespace platform {

// The length is passed along, so the SQL need not end in a null character. A failed prepare does
// not throw but leaves a null statement, which the owner has to test for.
SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement(std::exchange(other.statement, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        // The statement held so far is finalized first, or it would leak and keep its connection
        // from closing.
        sqlite3_finalize(statement);
        statement = std::exchange(other.statement, nullptr);
    }
    return *this;
}

bool SqliteStatement::BindText(int index, std::string_view text) const {
    // A null pointer would bind SQL NULL; an empty text must stay an empty text.
    const char* data = text.data() ? text.data() : "";
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's view may end
    // before Step.
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8) == SQLITE_OK;
}

bool SqliteStatement::BindBlob(int index, std::string_view bytes) const {
    // As with text, a null pointer would store NULL instead of an empty blob.
    const char* data = bytes.data() ? bytes.data() : "";
    return sqlite3_bind_blob64(statement, index, data, bytes.size(), SQLITE_TRANSIENT) == SQLITE_OK;
}

bool SqliteStatement::BindInt(int index, int64_t value) const {
    return sqlite3_bind_int64(statement, index, value) == SQLITE_OK;
}

bool SqliteStatement::BindDouble(int index, double value) const {
    return sqlite3_bind_double(statement, index, value) == SQLITE_OK;
}

int SqliteStatement::Step() const {
    return sqlite3_step(statement);
}

void SqliteStatement::Reset() const {
    // Resetting ends the read or write the statement holds open, but keeps the bound values. They
    // are cleared separately, so an old value cannot slip into the next run.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

int SqliteStatement::ColumnType(int column) const {
    return sqlite3_column_type(statement, column);
}

int64_t SqliteStatement::ColumnInt(int column) const {
    return sqlite3_column_int64(statement, column);
}

double SqliteStatement::ColumnDouble(int column) const {
    return sqlite3_column_double(statement, column);
}

std::string SqliteStatement::ColumnText(int column) const {
    // A blob column is read with column_blob so that no text conversion touches its bytes.
    const void* data = ColumnType(column) == SQLITE_BLOB ? sqlite3_column_blob(statement, column)
                                                         : sqlite3_column_text(statement, column);
    // The size is asked for after the pointer, since fetching text may convert the value and
    // change its length. Using it also keeps null characters inside the value.
    const int size = sqlite3_column_bytes(statement, column);
    if (!data || size <= 0) return {};
    return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

// Compares in place without building a string. SQL NULL gives a null pointer and equals nothing,
// not even an empty text.
bool SqliteStatement::ColumnIs(int column, std::string_view text) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return data && std::string_view(data, static_cast<size_t>(size)) == text;
}

}  // namespace platform
