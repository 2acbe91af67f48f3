#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneServer {

class Database;

// An operator's decision on a held withdrawal, shared by the admin command and the development
// endpoints. Each decision is one transaction: approval pays the held amount out, rejection
// returns it to the winnings; a withdrawal is decided once, so the refund happens once.
namespace WithdrawalDecision {

enum class Outcome { Approved, Rejected, Unknown, AlreadyDecided };

struct Result {
    Outcome outcome = Outcome::Unknown;
    std::string state;  ///< the state after the call (the earlier decision when refused)
    std::int64_t userId = 0;
    std::int64_t amountPaise = 0;
};

struct Pending {
    std::int64_t id = 0;
    std::int64_t userId = 0;
    std::int64_t amountPaise = 0;
    std::string mode, destination, ifsc, orderRef;
    std::int64_t createdAt = 0;
};

Result Decide(Database& db, std::int64_t withdrawalId, bool approve, const std::string& reason,
              std::int64_t now);
/// Pending withdrawals, oldest first.
std::vector<Pending> ListPending(Database& db);

}  // namespace WithdrawalDecision
}  // namespace KorvaneServer
