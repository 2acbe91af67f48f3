/*
 * Settles a pending withdrawal or lists those still waiting. Decide reads the state, returns the
 * money on a rejection and then records the decision, all in one transaction, so a refund and its
 * REJECTED state are saved together or not at all.
 */
#include "server/withdrawals/WithdrawalDecision.h"

#include "server/db/Database.h"
#include "server/db/DatabaseError.h"
#include "server/wallet/Ledger.h"

namespace KorvaneServer::WithdrawalDecision {

Result Decide(Database& db, std::int64_t withdrawalId, bool approve, const std::string& reason,
              std::int64_t now) {
    Transaction tx(db);
    Statement& find =
        db.Prepare("SELECT user_id, amount_paise, state FROM withdrawals WHERE id = ?1");
    find.Bind(withdrawalId);
    // An unknown id returns this default, whose outcome is Unknown.
    Result result;
    if (!find.Step()) return result;
    result.userId = find.Int(0);
    result.amountPaise = find.Int(1);
    result.state = find.Text(2);
    find.Reset();
    // The caller gets the earlier decision in the state field, and nothing is written.
    if (result.state != "PENDING") {
        result.outcome = Outcome::AlreadyDecided;
        return result;
    }
    // Approval skips the ledger, since the amount is already held. Rejection credits the winning
    // bucket, and the throw leaves before the commit.
    if (!approve &&
        Ledger::Apply(tx, result.userId, "WITHDRAWAL_REFUND",
                      "withdrawal:" + std::to_string(withdrawalId),
                      Movement{0, result.amountPaise, 0}, "Withdrawal rejected, amount returned",
                      now) != Ledger::Result::Applied) {
        // A refund row without a pending state means the records disagree: change nothing.
        throw DatabaseError("withdrawal " + std::to_string(withdrawalId) + " was refunded before");
    }
    result.state = approve ? "APPROVED" : "REJECTED";
    db.Prepare(
          "UPDATE withdrawals SET state = ?2, settled_at = ?3, reason = ?4 "
          "WHERE id = ?1 AND state = 'PENDING'")
        .Bind(withdrawalId, result.state, now, reason)
        .Run();
    tx.Commit();
    // The outcome is set only after the commit has succeeded.
    result.outcome = approve ? Outcome::Approved : Outcome::Rejected;
    return result;
}

std::vector<Pending> ListPending(Database& db) {
    Transaction tx(db);
    Statement& rows = db.Prepare(
        "SELECT id, user_id, amount_paise, mode, destination, ifsc, order_ref, created_at "
        "FROM withdrawals WHERE state = 'PENDING' ORDER BY id");
    std::vector<Pending> pending;
    while (rows.Step()) {
        // The fields are filled by position, so the selected columns must stay in the order of
        // Pending's members.
        pending.push_back({rows.Int(0), rows.Int(1), rows.Int(2), rows.Text(3), rows.Text(4),
                           rows.Text(5), rows.Text(6), rows.Int(7)});
    }
    rows.Reset();
    tx.Commit();
    return pending;
}

}  // namespace KorvaneServer::WithdrawalDecision
