#pragma once

#include <cstdint>
#include "server/db/DatabaseError.h"

#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace KorvaneServer {

// One prepared SQL statement. Values only ever reach SQLite as bound parameters.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    /// Resets the statement and binds the arguments to ?1, ?2, ... in order.
    template <typename... Args>
    Statement& Bind(const Args&... args) {
        Reset();
        int index = 1;
        (BindOne(index++, args), ...);
        return *this;
    }

    /// Advances to the next row; false when there is none.
    bool Step();
    /// Runs a statement that returns no rows.
    void Run();
    void Reset();

    std::int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

private:
    void BindOne(int index, std::int64_t value);
    void BindOne(int index, int value) { BindOne(index, static_cast<std::int64_t>(value)); }
    void BindOne(int index, double value);
    void BindOne(int index, std::string_view value);
    void BindOne(int index, const std::string& value) { BindOne(index, std::string_view(value)); }
    void BindOne(int index, const char* value) { BindOne(index, std::string_view(value)); }
    void BindOne(int index, std::nullptr_t);
    void BindOne(int index, const std::optional<std::int64_t>& value);
    void BindOne(int index, const std::optional<std::string>& value);
    void Check(int code, const char* what) const;

    sqlite3* db;
    sqlite3_stmt* stmt = nullptr;
};

}  // namespace KorvaneServer
