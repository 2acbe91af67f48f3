#pragma once

#include <cstdint>
#include <string>

namespace KorvaneServer {

class Database;

// The running totals the leaderboards rank by: per board (prizes won, bonus earned), period
// (DAILY, WEEKLY, MONTHLY, TOP_WINNING) and the period's start, each player's sum, kept by a
// trigger on the ledger so a board never sums the ledger on a request, and how many players
// each board of each period ranks. The periods begin at
// midnight in the configured time zone; a start with another zone rebuilds the totals.
namespace BoardTotals {

/// The board of prizes, and the board of milestone and referral bonuses.
inline constexpr const char* WIN = "WIN";
inline constexpr const char* BONUS = "BONUS";

/// Creates the tables and the trigger for `timezoneOffsetMinutes`; rebuilds the totals from
/// the ledger when the zone differs from the one they were kept in.
void Prepare(Database& db, int timezoneOffsetMinutes);
/// Drops the trigger, for a bulk load that calls Rebuild after it. Inside a transaction.
void Suspend(Database& db);
/// Sums the whole ledger again and reinstalls the trigger. Inside a transaction.
void Rebuild(Database& db, int timezoneOffsetMinutes);

}  // namespace BoardTotals
}  // namespace KorvaneServer
