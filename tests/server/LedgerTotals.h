#pragma once

#include <cstdint>
#include <string>

namespace KorvaneServer::Testing {

// Sums of one user's ledger rows beside the balances stored on the user, read straight from
// the database file.
struct LedgerTotals {
    std::int64_t ledgerDeposit = 0, ledgerWinning = 0, ledgerBonus = 0;
    std::int64_t deposit = 0, winning = 0, bonus = 0;

    bool Consistent() const {
        return ledgerDeposit == deposit && ledgerWinning == winning && ledgerBonus == bonus &&
               deposit >= 0 && winning >= 0 && bonus >= 0;
    }
};

/// Reads the totals of `userId` from the database at `dbPath` with a connection of its own.
LedgerTotals ReadLedger(const std::string& dbPath, std::int64_t userId);
/// One value of a query on the database at `dbPath` (the first column of the first row).
std::int64_t QueryInt(const std::string& dbPath, const std::string& sql);
std::string QueryText(const std::string& dbPath, const std::string& sql);

}  // namespace KorvaneServer::Testing
