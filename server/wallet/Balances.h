#pragma once

#include <cstdint>

namespace KorvaneServer {

// A player's money in three buckets, in paise: added money (deposits and refunds of it),
// winnings (prizes, the only withdrawable part) and bonus (milestones, referrals; spendable on
// entries, not cash).
struct Balances {
    std::int64_t deposit = 0;
    std::int64_t winning = 0;
    std::int64_t bonus = 0;

    std::int64_t Total() const { return deposit + winning; }           ///< the cash balance
    std::int64_t Usable() const { return deposit + winning + bonus; }  ///< what entries may use
};

}  // namespace KorvaneServer
