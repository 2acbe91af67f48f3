#pragma once

#include "server/wallet/Balances.h"
#include "server/wallet/Movement.h"

#include <cstdint>
#include <string_view>

namespace KorvaneServer {

class Transaction;

// Every change of a balance is one ledger row plus the same change of the balances, written in
// the caller's transaction, so the rows of a user always sum to the balances. A row with a
// reference (a race, an order, a withdrawal) is written at most once per user and kind.
namespace Ledger {

enum class Result { Applied, Duplicate, Insufficient };

Balances Read(Transaction& tx, std::int64_t userId);
Result Apply(Transaction& tx, std::int64_t userId, std::string_view kind, std::string_view ref,
             const Movement& movement, std::string_view message, std::int64_t now);
/// How a charge is taken: bonus first, then added money, then winnings. Negative amounts.
Movement SplitCharge(const Balances& balances, std::int64_t amount);
/// Lifetime prizes of the user, in paise.
std::int64_t TotalPrizes(Transaction& tx, std::int64_t userId);

}  // namespace Ledger
}  // namespace KorvaneServer
