#pragma once

#include <cstdint>

namespace KorvaneServer {

class Transaction;
struct RaceRecord;
struct ServerConfig;

// Ends races with money: the prize once to the winner when the reports agree, refunds when they
// conflict or when the race falls silent, and the bonuses a settled race earns. Every function
// runs inside the caller's transaction and is safe to call again: state checks and the ledger's
// once-per-reference rule keep a race from being paid twice.
class RaceSettlement {
public:
    /// `crashForTests` makes the process kill itself halfway through a settlement (--dev only).
    RaceSettlement(const ServerConfig& config, bool crashForTests)
        : config(config), crashForTests(crashForTests) {}

    /// Settles a race whose reports are all in: agreeing reports pay the winner, conflicting
    /// ones mark it disputed and refund both.
    void SettleReports(Transaction& tx, const RaceRecord& race, std::int64_t now) const;
    /// Pays `winnerId` the prize and marks the race completed.
    void PayWinner(Transaction& tx, const RaceRecord& race, std::int64_t winnerId,
                   std::int64_t now) const;
    /// Returns every entry and gives the race its final state (CANCELLED or DISPUTED).
    void Refund(Transaction& tx, const RaceRecord& race, const char* finalState, const char* note,
                std::int64_t now) const;
    /// Applies the time-out to one race if it is due; true when the race changed.
    bool ApplyTimeout(Transaction& tx, const RaceRecord& race, std::int64_t now) const;
    /// Applies the time-out to every race that is due; the number of races changed.
    int SweepTimeouts(Transaction& tx, std::int64_t now) const;

private:
    void AwardBonuses(Transaction& tx, const RaceRecord& race, std::int64_t now) const;
    void CrashIfAsked() const;

    const ServerConfig& config;
    bool crashForTests;
};

}  // namespace KorvaneServer
