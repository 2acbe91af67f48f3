#pragma once

#include <cstdint>
#include <string>

namespace KorvaneServer {

class Transaction;
struct RaceRecord;
struct ServerConfig;

// The one place where races are decided and paid. Evidence: the two clients' end reports, the
// room service's signed room report and the clock; server/README.md states the rules. Every
// function runs inside the caller's transaction and is safe to call again: state checks and the
// ledger's once-per-reference rule keep a race from being paid twice.
class RaceSettlement {
public:
    /// `crashForTests` makes the process kill itself halfway through a settlement (--dev only).
    RaceSettlement(const ServerConfig& config, bool crashForTests)
        : config(config), crashForTests(crashForTests) {}

    /// Decides `race` if its evidence (and the clock) allows; true when the race changed.
    bool Settle(Transaction& tx, const RaceRecord& race, std::int64_t now) const;
    /// Settles every race whose time-out or settlement time is due; the number changed.
    int SweepTimeouts(Transaction& tx, std::int64_t now) const;
    /// Returns every entry and gives the race its final state (CANCELLED or DISPUTED).
    void Refund(Transaction& tx, const RaceRecord& race, const char* finalState,
                const std::string& note, std::int64_t now) const;

    /// Seconds after the start before which no finish is possible on this race's road.
    double FastestFinishSeconds(const RaceRecord& race) const;
    /// A finish (not a leave) decided at `at` would be faster than the road and vehicles allow.
    bool TooFast(const RaceRecord& race, std::int64_t at) const;
    /// The room's report counts: it names this race's two players, and a winner by the winner
    /// property came no faster than possible.
    bool RoomReportCounts(const RaceRecord& race) const;
    /// Marks the race for review (keeps an earlier reason).
    static void MarkForReview(Transaction& tx, const RaceRecord& race, const std::string& why);

private:
    void PayWinner(Transaction& tx, const RaceRecord& race, std::int64_t winnerId,
                   std::int64_t now) const;
    bool SettleByRoom(Transaction& tx, const RaceRecord& race, std::int64_t now) const;
    bool TimedOut(Transaction& tx, const RaceRecord& race, std::int64_t now) const;
    void AwardBonuses(Transaction& tx, const RaceRecord& race, std::int64_t now) const;
    void CrashIfAsked() const;

    const ServerConfig& config;
    bool crashForTests;
};

}  // namespace KorvaneServer
