/*
 * Wraps one SQLite statement from prepare to finalize and turns failing result codes into
 * DatabaseError. Callers bind, then step, and read columns only while Step has just returned true.
 * Parameters count from 1 but columns from 0. A caller that stops before Step returns false leaves
 * the read active until Reset.
 */
#include "server/db/Statement.h"

#include <sqlite3.h>

namespace KorvaneServer {

Statement::Statement(sqlite3* database, std::string_view sql) : db(database) {
    // The length is passed because a string_view need not end in a zero byte. If this throws, the
    // destructor does not run, but SQLite leaves stmt null on failure.
    Check(sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr),
          "prepare");
}

Statement::~Statement() {
    sqlite3_finalize(stmt);
}

bool Statement::Step() {
    const int code = sqlite3_step(stmt);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    Check(code, "step");
    return false;
}

void Statement::Run() {
    while (Step()) {
    }
}

void Statement::Reset() {
    // The result is ignored because sqlite3_reset repeats the error of the last step, which Step
    // has already thrown.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

std::int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(stmt, column);
}

double Statement::Real(int column) const {
    return sqlite3_column_double(stmt, column);
}

std::string Statement::Text(int column) const {
    // Text comes before the byte count, since fetching it may convert the value and change its
    // size. NULL reads as an empty string; IsNull tells them apart.
    const auto* text = sqlite3_column_text(stmt, column);
    const int size = sqlite3_column_bytes(stmt, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                : std::string();
}

bool Statement::IsNull(int column) const {
    return sqlite3_column_type(stmt, column) == SQLITE_NULL;
}

void Statement::BindOne(int index, std::int64_t value) {
    Check(sqlite3_bind_int64(stmt, index, value), "bind");
}

void Statement::BindOne(int index, double value) {
    Check(sqlite3_bind_double(stmt, index, value), "bind");
}

void Statement::BindOne(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so callers may bind temporaries.
    Check(sqlite3_bind_text(stmt, index, value.data(), static_cast<int>(value.size()),
                            SQLITE_TRANSIENT),
          "bind");
}

void Statement::BindOne(int index, std::nullptr_t) {
    Check(sqlite3_bind_null(stmt, index), "bind");
}

void Statement::BindOne(int index, const std::optional<std::int64_t>& value) {
    if (value) {
        BindOne(index, *value);
    } else {
        BindOne(index, nullptr);
    }
}

void Statement::BindOne(int index, const std::optional<std::string>& value) {
    if (value) {
        BindOne(index, std::string_view(*value));
    } else {
        BindOne(index, nullptr);
    }
}

void Statement::Check(int code, const char* what) const {
    if (code == SQLITE_OK) return;
    throw DatabaseError(std::string("database ") + what + ": " + sqlite3_errmsg(db));
}

}  // namespace KorvaneServer
