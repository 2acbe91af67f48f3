/*
 * Keeps the three balance columns of a user in step with the ledger rows that explain them. A
 * charge normally goes through Read, SplitCharge and Apply in one transaction of the caller, who
 * also has to commit it.
 */
#include "server/wallet/Ledger.h"

#include "server/db/Database.h"

#include <algorithm>

namespace KorvaneServer::Ledger {

Balances Read(Transaction& tx, std::int64_t userId) {
    Statement& read = tx.Db().Prepare(
        "SELECT deposit_paise, winning_paise, bonus_paise FROM users WHERE id = ?1");
    read.Bind(userId);
    // An unknown user reads as three zeros, so Apply refuses a debit for one as Insufficient.
    if (!read.Step()) return {};
    return {read.Int(0), read.Int(1), read.Int(2)};
}

Result Apply(Transaction& tx, std::int64_t userId, std::string_view kind, std::string_view ref,
             const Movement& movement, std::string_view message, std::int64_t now) {
    const Balances current = Read(tx, userId);
    // Each bucket must stay at zero or above by itself; a surplus in one does not cover another.
    // Testing before the insert means a refusal writes nothing.
    if (current.deposit + movement.deposit < 0 || current.winning + movement.winning < 0 ||
        current.bonus + movement.bonus < 0) {
        return Result::Insufficient;
    }
    Database& db = tx.Db();
    db.Prepare(
          "INSERT OR IGNORE INTO ledger (user_id, kind, d_deposit, d_winning, d_bonus, message, "
          "ref, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
        .Bind(userId, kind, movement.deposit, movement.winning, movement.bonus, message, ref, now)
        .Run();
    // An ignored insert changes no row, and returning here keeps a repeated reference from moving
    // the balances twice.
    if (db.Changes() == 0) return Result::Duplicate;
    db.Prepare(
          "UPDATE users SET deposit_paise = deposit_paise + ?2, winning_paise = winning_paise + "
          "?3, "
          "bonus_paise = bonus_paise + ?4 WHERE id = ?1")
        .Bind(userId, movement.deposit, movement.winning, movement.bonus)
        .Run();
    return Result::Applied;
}

// With bonus 300, deposit 500 and winning 200, a charge of 1200 gives -300, -500 and -400. Apply
// then sees 200 - 400 < 0 and answers Insufficient.
Movement SplitCharge(const Balances& balances, std::int64_t amount) {
    Movement charge;
    std::int64_t left = amount;
    const std::int64_t fromBonus = std::min(left, balances.bonus);
    left -= fromBonus;
    const std::int64_t fromDeposit = std::min(left, balances.deposit);
    left -= fromDeposit;
    const std::int64_t fromWinning = std::min(left, balances.winning);
    left -= fromWinning;
    // Whatever cannot be covered stays on the winnings and makes Apply refuse the charge.
    charge.bonus = -fromBonus;
    charge.deposit = -fromDeposit;
    charge.winning = -(fromWinning + left);
    return charge;
}

// Counting PRIZE rows alone keeps withdrawals, which also change d_winning, from lowering the
// total.
std::int64_t TotalPrizes(Transaction& tx, std::int64_t userId) {
    Statement& sum = tx.Db().Prepare(
        "SELECT COALESCE(SUM(d_winning), 0) FROM ledger WHERE user_id = ?1 AND kind = 'PRIZE'");
    sum.Bind(userId);
    return sum.Step() ? sum.Int(0) : 0;
}

}  // namespace KorvaneServer::Ledger
