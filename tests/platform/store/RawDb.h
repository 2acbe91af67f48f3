#pragma once
// Test access to a store's file through the sqlite3 C API, beside the store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace platform::testing {

/// A plain sqlite3 connection, as an outside tool would open the file.
class RawDb {
public:
    explicit RawDb(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK) << sqlite3_errmsg(db);
    }
    ~RawDb() { sqlite3_close(db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void Exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "") << " in " << sql;
        sqlite3_free(error);
    }
    /// Every row of `sql`, each column as text ("NULL" for null).
    std::vector<std::vector<std::string>> Rows(const std::string& sql) {
        std::vector<std::vector<std::string>> rows;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string>& row = rows.emplace_back();
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                const auto* text = sqlite3_column_text(statement, c);
                row.push_back(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
        }
        sqlite3_finalize(statement);
        return rows;
    }

    /// Runs `sql` with the blobs bound to ?1, ?2, ... in order.
    void ExecWithBlobs(const std::string& sql, const std::vector<std::string>& blobs) {
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        for (size_t i = 0; i < blobs.size(); ++i)
            sqlite3_bind_blob(statement, static_cast<int>(i + 1), blobs[i].data(),
                              static_cast<int>(blobs[i].size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_finalize(statement);
    }
    /// The blob columns of the first row of `sql`, byte for byte.
    std::vector<std::string> Blobs(const std::string& sql) {
        std::vector<std::string> columns;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        if (statement && sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, c));
                columns.emplace_back(data ? data : "",
                                     static_cast<size_t>(sqlite3_column_bytes(statement, c)));
            }
        }
        sqlite3_finalize(statement);
        return columns;
    }

private:
    sqlite3* db = nullptr;
};

}  // namespace platform::testing
