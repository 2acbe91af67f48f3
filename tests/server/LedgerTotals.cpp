/*
 * Reads figures straight from the SQLite file, so tests can compare what the server stored with
 * what it replied. The public functions all end in one helper that opens a read-only connection,
 * takes the first column of the first row and closes again. Nothing is kept between calls.
 */
#include "tests/server/LedgerTotals.h"

#include <sqlite3.h>

#include <stdexcept>

namespace KorvaneServer::Testing {
namespace {

// Fills either the returned text or the number, depending on asText. If the statement fails or
// gives no row, the text stays empty and the number keeps the caller's value.
std::string Query(const std::string& dbPath, const std::string& sql, bool asText,
                  std::int64_t* number) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed too.
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + dbPath);
    }
    sqlite3_stmt* stmt = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        if (asText) {
            // The pointer is null for an SQL NULL and belongs to the statement, so the text is
            // copied before the statement is finalized.
            const auto* value = sqlite3_column_text(stmt, 0);
            text = value ? reinterpret_cast<const char*>(value) : "";
        } else if (number) {
            *number = sqlite3_column_int64(stmt, 0);
        }
    }
    // Must come before the close, which refuses while a statement is still open. Finalizing a null
    // statement does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return text;
}

}  // namespace

// Makes six separate queries and not one snapshot, so the totals fit together only if nothing
// writes to this user in between.
LedgerTotals ReadLedger(const std::string& dbPath, std::int64_t userId) {
    const std::string id = std::to_string(userId);
    LedgerTotals totals;
    auto sum = [&](const char* column) {
        // SUM over no rows is NULL, and COALESCE turns it into 0 for a user without movements.
        return QueryInt(dbPath, std::string("SELECT COALESCE(SUM(") + column +
                                    "), 0) FROM ledger WHERE user_id = " + id);
    };
    totals.ledgerDeposit = sum("d_deposit");
    totals.ledgerWinning = sum("d_winning");
    totals.ledgerBonus = sum("d_bonus");
    totals.deposit = QueryInt(dbPath, "SELECT deposit_paise FROM users WHERE id = " + id);
    totals.winning = QueryInt(dbPath, "SELECT winning_paise FROM users WHERE id = " + id);
    totals.bonus = QueryInt(dbPath, "SELECT bonus_paise FROM users WHERE id = " + id);
    return totals;
}

std::int64_t QueryInt(const std::string& dbPath, const std::string& sql) {
    std::int64_t value = 0;
    Query(dbPath, sql, false, &value);
    return value;
}

std::string QueryText(const std::string& dbPath, const std::string& sql) {
    return Query(dbPath, sql, true, nullptr);
}

}  // namespace KorvaneServer::Testing
