/*
 * Brings a race to its final state and moves the money that goes with it. Reports and time-outs
 * both lead to PayWinner or Refund, which write the final state first and then book the ledger
 * entries; a paid race also goes on to the bonuses. All of it works on a RaceRecord the caller
 * loaded, and that record is not updated, so it has to be fresh on entry and read again
 * afterwards. Nothing is committed here: state and money take effect together when the caller
 * commits.
 */
#include "server/races/RaceSettlement.h"

#include "server/core/ServerConfig.h"
#include "server/db/Database.h"
#include "server/races/RaceRecord.h"
#include "server/wallet/Ledger.h"

#include <spdlog/spdlog.h>

#include <unistd.h>
#include <csignal>

#include <string>
#include <vector>

namespace KorvaneServer {
namespace {

// Must match the reference CreateRace builds for the entry charge, so that all bookings of a race
// carry the same one, such as "race:12".
std::string RaceRef(std::int64_t raceId) {
    return "race:" + std::to_string(raceId);
}

void SetFinalState(Transaction& tx, std::int64_t raceId, const char* state,
                   std::optional<std::int64_t> winner, const char* note, std::int64_t now) {
    tx.Db()
        .Prepare(
            "UPDATE races SET state = ?2, winner_id = ?3, settled_at = ?4, note = ?5 "
            "WHERE id = ?1")
        .Bind(raceId, state, winner, now, note)
        .Run();
}

}  // namespace

// SIGKILL cannot be caught, so no destructor or commit runs and the open transaction is cut off
// between two bookings.
void RaceSettlement::CrashIfAsked() const {
    if (!crashForTests) return;
    spdlog::warn("crashDuringSettlement: killing the process mid-settlement");
    ::kill(::getpid(), SIGKILL);
}

void RaceSettlement::SettleReports(Transaction& tx, const RaceRecord& race,
                                   std::int64_t now) const {
    if (race.players.size() != 2) return;
    const RaceRecord::Player& first = race.players[0];
    const RaceRecord::Player& second = race.players[1];
    if (first.report.empty() || second.report.empty()) return;
    // Two different values are the agreeing case: one player says "Y", the other "N", and the "Y"
    // side wins. "Y" and "Y" both claim the win, "N" and "N" both deny it, and either pair is
    // disputed.
    if (first.report != second.report) {
        PayWinner(tx, race, first.report == "Y" ? first.userId : second.userId, now);
    } else {
        Refund(tx, race, "DISPUTED", "both players reported the same result", now);
    }
}

void RaceSettlement::PayWinner(Transaction& tx, const RaceRecord& race, std::int64_t winnerId,
                               std::int64_t now) const {
    // Looks at the loaded record, not the table, so a second call with the same old record passes
    // this check; then the ledger's reference rule has to stop a second prize.
    if (race.IsFinal()) return;
    // Has to come before AwardBonuses, whose count of completed races must include this one.
    SetFinalState(tx, race.id, "COMPLETED", winnerId, "", now);
    if (race.prizePaise > 0) {
        const Ledger::Result paid =
            Ledger::Apply(tx, winnerId, "PRIZE", RaceRef(race.id), Movement{0, race.prizePaise, 0},
                          "Prize for race " + race.roomCode, now);
        // The player's row shows a prize only when the ledger really booked it, as the history
        // reads the amount from there.
        if (paid == Ledger::Result::Applied) {
            tx.Db()
                .Prepare(
                    "UPDATE race_players SET prize_paise = ?3 WHERE race_id = ?1 AND user_id = ?2")
                .Bind(race.id, winnerId, race.prizePaise)
                .Run();
        }
        CrashIfAsked();
    }
    AwardBonuses(tx, race, now);
    spdlog::debug("race {} completed, winner {}", race.id, winnerId);
}

void RaceSettlement::Refund(Transaction& tx, const RaceRecord& race, const char* finalState,
                            const char* note, std::int64_t now) const {
    if (race.IsFinal()) return;
    SetFinalState(tx, race.id, finalState, std::nullopt, note, now);
    // Each part goes back to where it was taken from, so bonus money does not return as deposit or
    // winnings.
    for (const RaceRecord::Player& player : race.players) {
        const Movement back{player.paidDeposit, player.paidWinning, player.paidBonus};
        // Players of a free race paid nothing and get no ledger entry.
        if (back.Sum() == 0) continue;
        Ledger::Apply(tx, player.userId, "REFUND", RaceRef(race.id), back,
                      "Refund for race " + race.roomCode, now);
        CrashIfAsked();
    }
    spdlog::debug("race {} {}: {}", race.id, finalState, note);
}

bool RaceSettlement::ApplyTimeout(Transaction& tx, const RaceRecord& race, std::int64_t now) const {
    if (race.IsFinal()) return false;
    const std::int64_t timeout = config.raceHeartbeatTimeoutSeconds;
    // Heartbeats no longer matter once a report is in; only the age of that report counts.
    if (race.state == "REPORTING") {
        // One report and the other player silent past the time-out: the report decides.
        for (const RaceRecord::Player& player : race.players) {
            // With a time-out of 60, a report made at 1000 is still waiting at 1059 and decides at
            // 1060.
            if (player.report.empty() || !player.reportedAt || *player.reportedAt + timeout > now) {
                continue;
            }
            std::int64_t winner = player.userId;
            // A lone "N" concedes the race, so the silent opponent wins; a lone "Y" is taken at
            // its word.
            if (player.report == "N") {
                for (const RaceRecord::Player& other : race.players) {
                    if (other.userId != player.userId) winner = other.userId;
                }
            }
            PayWinner(tx, race, winner, now);
            return true;
        }
        return false;
    }
    // Covers WAITING, READY and RUNNING: without a report there is no winner, so the entries are
    // returned.
    if (race.lastActivityAt + timeout > now) return false;
    Refund(tx, race, "CANCELLED", "no heartbeat within the time-out", now);
    return true;
}

// The ids are collected and the query is reset before any race is settled, because settling
// changes the very rows the query selects on.
int RaceSettlement::SweepTimeouts(Transaction& tx, std::int64_t now) const {
    std::vector<std::int64_t> due;
    Statement& select = tx.Db().Prepare(
        "SELECT id FROM races WHERE (state IN ('WAITING', 'READY', 'RUNNING') AND "
        "last_activity_at <= ?1) OR (state = 'REPORTING' AND id IN (SELECT race_id FROM "
        "race_players WHERE reported_at IS NOT NULL AND reported_at <= ?1))");
    // The same limit as in ApplyTimeout, turned round: with now 1000 and a time-out of 60,
    // activity at 940 is due and at 941 is not.
    select.Bind(now - config.raceHeartbeatTimeoutSeconds);
    while (select.Step())
        due.push_back(select.Int(0));
    select.Reset();
    int changed = 0;
    for (std::int64_t id : due) {
        // Each race is loaded and tested again, and only those that really changed are counted.
        if (auto race = RaceRecord::ById(tx, id); race && ApplyTimeout(tx, *race, now)) ++changed;
    }
    return changed;
}

// Runs for winner and loser alike, since both played a paid race.
void RaceSettlement::AwardBonuses(Transaction& tx, const RaceRecord& race, std::int64_t now) const {
    // Free races earn nothing: otherwise bonuses could be farmed at no cost.
    if (race.entryPaise <= 0) return;
    Database& db = tx.Db();
    for (const RaceRecord::Player& player : race.players) {
        Statement& played = db.Prepare(
            "SELECT COUNT(*) FROM race_players p JOIN races r ON r.id = p.race_id "
            "WHERE p.user_id = ?1 AND r.state = 'COMPLETED' AND r.entry_paise > 0");
        played.Bind(player.userId);
        const std::int64_t races = played.Step() ? played.Int(0) : 0;
        played.Reset();
        std::vector<std::pair<std::int64_t, std::int64_t>> reached;  // milestone id, bonus
        // Selects every milestone up to the count, not just the one reached now. Those paid
        // earlier come up again each time, and the ledger turns them down because the reference is
        // the same.
        Statement& milestones = db.Prepare(
            "SELECT id, bonus_paise, games_counter FROM milestones WHERE games_counter <= ?1");
        milestones.Bind(races);
        while (milestones.Step())
            reached.emplace_back(milestones.Int(0), milestones.Int(1));
        milestones.Reset();
        for (const auto& [id, bonus] : reached) {
            if (bonus <= 0) continue;
            Ledger::Apply(tx, player.userId, "MILESTONE", "milestone:" + std::to_string(id),
                          Movement{0, 0, bonus}, "Bonus milestone reached", now);
        }

        Statement& referrer = db.Prepare(
            "SELECT u.referred_by, u.player_name FROM users u WHERE u.id = ?1 AND "
            "u.referred_by IS NOT NULL");
        referrer.Bind(player.userId);
        // The reference holds race and player, such as "race:12:from:7", so a referrer earns once
        // per race for each referred player, and twice in a race where both were referred by the
        // same person.
        if (referrer.Step() && config.referralBonusPaise > 0) {
            const std::int64_t referrerId = referrer.Int(0);
            const std::string name = referrer.Text(1);
            referrer.Reset();
            Ledger::Apply(tx, referrerId, "REFERRAL",
                          RaceRef(race.id) + ":from:" + std::to_string(player.userId),
                          Movement{0, 0, config.referralBonusPaise}, "Referral bonus from " + name,
                          now);
        }
    }
}

}  // namespace KorvaneServer
