/*
 * Turns the evidence stored on a race into a payout, a refund or a longer wait. Settle tries the
 * room report first, then agreement between the two players' reports, then the clock;
 * SweepTimeouts feeds it races whose deadline has passed. Winners go through PayWinner, which also
 * grants bonuses, and lapsed races through Refund. The RaceRecord passed in is a snapshot that
 * these methods never update, so a caller must reload the race to see its new state.
 */
#include "server/races/RaceSettlement.h"

#include "server/core/ServerConfig.h"
#include "server/db/Database.h"
#include "server/races/RaceRecord.h"
#include "server/wallet/Ledger.h"

#include <spdlog/spdlog.h>

#include <unistd.h>
#include <csignal>

#include <optional>
#include <string>
#include <vector>

namespace KorvaneServer {
namespace {

// Prize and refund rows of a race share this reference, such as "race:12"; the ledger keeps them
// apart by their kind.
std::string RaceRef(std::int64_t raceId) {
    return "race:" + std::to_string(raceId);
}

// The update matches on the id alone, so callers must check IsFinal first or they would overwrite
// an earlier result.
void SetFinalState(Transaction& tx, std::int64_t raceId, const char* state,
                   std::optional<std::int64_t> winner, const char* note, std::int64_t now) {
    tx.Db()
        .Prepare(
            "UPDATE races SET state = ?2, winner_id = ?3, settled_at = ?4, note = ?5 "
            "WHERE id = ?1")
        .Bind(raceId, state, winner, now, note)
        .Run();
}

/// The Y player when one player reported Y and the other N.
std::optional<std::int64_t> AgreedWinner(const RaceRecord& race) {
    if (race.players.size() != 2) return std::nullopt;
    const RaceRecord::Player& a = race.players[0];
    const RaceRecord::Player& b = race.players[1];
    // Two "Y", two "N" or a missing report give no winner, and Settle then falls back on the
    // settlement time.
    if (a.report == "Y" && b.report == "N") return a.userId;
    if (a.report == "N" && b.report == "Y") return b.userId;
    return std::nullopt;
}

/// Some player's report says otherwise than `winnerId` won.
bool Contradicts(const RaceRecord& race, std::int64_t winnerId) {
    for (const RaceRecord::Player& player : race.players) {
        // A player who has not reported contradicts nobody.
        if (player.report.empty()) continue;
        // With winner 7, "Y" from 7 and "N" from 8 both fit; "Y" from 8 or "N" from 7 is a
        // contradiction.
        if ((player.report == "Y") != (player.userId == winnerId)) return true;
    }
    return false;
}

}  // namespace

// SIGKILL cannot be caught, so no destructor or rollback code runs. The calls sit after a ledger
// write and before the caller's commit, which leaves a half-done transaction behind.
void RaceSettlement::CrashIfAsked() const {
    if (!crashForTests) return;
    spdlog::warn("crashDuringSettlement: killing the process mid-settlement");
    ::kill(::getpid(), SIGKILL);
}

bool RaceSettlement::Settle(Transaction& tx, const RaceRecord& race, std::int64_t now) const {
    if (race.IsFinal()) return false;
    // Nothing decides a race before its start; only its time-out ends it.
    if (!race.Started() || race.players.size() != 2) return TimedOut(tx, race, now);
    // SettleByRoom returns false when the room saw no winner, and the players' own reports are
    // then tried.
    if (RoomReportCounts(race) && SettleByRoom(tx, race, now)) return true;
    if (const auto winner = AgreedWinner(race)) {
        PayWinner(tx, race, *winner, now);
        return true;
    }
    // Some evidence exists but decides nothing yet, such as a single report. The first such result
    // starts the settlement time; later calls find resultOpenedAt set and go on to TimedOut, so
    // the deadline is not pushed back.
    const bool anyResult =
        race.room || !race.players[0].report.empty() || !race.players[1].report.empty();
    if (anyResult && !race.resultOpenedAt) {
        tx.Db()
            .Prepare("UPDATE races SET state = 'REPORTING', result_opened_at = ?2 WHERE id = ?1")
            .Bind(race.id, now)
            .Run();
        return true;
    }
    return TimedOut(tx, race, now);
}

bool RaceSettlement::SettleByRoom(Transaction& tx, const RaceRecord& race, std::int64_t now) const {
    // A room that saw no winner leaves the race to the clients' agreement or the time-out.
    if (!race.room->winnerId) return false;
    const std::int64_t winner = *race.room->winnerId;
    // The room's word outweighs the clients': a contradiction only marks the race and does not
    // hold back the prize.
    PayWinner(tx, race, winner, now);
    if (Contradicts(race, winner))
        MarkForReview(tx, race, "a client's report contradicts the room");
    return true;
}

bool RaceSettlement::TimedOut(Transaction& tx, const RaceRecord& race, std::int64_t now) const {
    // Once a result has opened the settlement time, heartbeats no longer matter and only this
    // deadline counts.
    if (race.resultOpenedAt) {
        // If the result opened at 1000 and the setting is 300, the race still waits at 1299 and is
        // refunded at 1300.
        if (*race.resultOpenedAt + config.raceSettlementSeconds > now) return false;
        const std::string why = "no room verdict and no agreement within the settlement time";
        Refund(tx, race, "DISPUTED", why, now);
        MarkForReview(tx, race, why);
        return true;
    }
    if (race.lastActivityAt + config.raceHeartbeatTimeoutSeconds > now) return false;
    Refund(tx, race, "CANCELLED", "no heartbeat within the time-out", now);
    // A race that never started is cancelled and refunded without a review.
    if (race.Started()) MarkForReview(tx, race, "started, but no result before the time-out");
    return true;
}

void RaceSettlement::PayWinner(Transaction& tx, const RaceRecord& race, std::int64_t winnerId,
                               std::int64_t now) const {
    // Nothing is written when the race is already final or the winner is not one of its players.
    if (race.IsFinal() || !race.FindPlayer(winnerId)) return;
    // This must come before AwardBonuses, which counts COMPLETED races in the database and has to
    // find this one among them.
    SetFinalState(tx, race.id, "COMPLETED", winnerId, "", now);
    if (race.prizePaise > 0) {
        // The prize goes into the winning bucket, the second field of Movement.
        const Ledger::Result paid =
            Ledger::Apply(tx, winnerId, "PRIZE", RaceRef(race.id), Movement{0, race.prizePaise, 0},
                          "Prize for race " + race.roomCode, now);
        // The player's row takes the prize only when the ledger really wrote it, so a Duplicate
        // leaves the row as it was.
        if (paid == Ledger::Result::Applied) {
            tx.Db()
                .Prepare(
                    "UPDATE race_players SET prize_paise = ?3 WHERE race_id = ?1 AND user_id = ?2")
                .Bind(race.id, winnerId, race.prizePaise)
                .Run();
        }
        CrashIfAsked();
    }
    // Both players can earn bonuses here, also when the race carries no prize.
    AwardBonuses(tx, race, now);
    spdlog::debug("race {} completed, winner {}", race.id, winnerId);
}

void RaceSettlement::Refund(Transaction& tx, const RaceRecord& race, const char* finalState,
                            const std::string& note, std::int64_t now) const {
    if (race.IsFinal()) return;
    SetFinalState(tx, race.id, finalState, std::nullopt, note.c_str(), now);
    for (const RaceRecord::Player& player : race.players) {
        // Each part returns to the bucket it was paid from, so an entry paid with bonus does not
        // come back as withdrawable winnings.
        const Movement back{player.paidDeposit, player.paidWinning, player.paidBonus};
        // A player who paid nothing gets no empty ledger row.
        if (back.Sum() == 0) continue;
        Ledger::Apply(tx, player.userId, "REFUND", RaceRef(race.id), back,
                      "Refund for race " + race.roomCode, now);
        CrashIfAsked();
    }
    spdlog::debug("race {} {}: {}", race.id, finalState, note);
}

void RaceSettlement::MarkForReview(Transaction& tx, const RaceRecord& race,
                                   const std::string& why) {
    // The condition on the empty review keeps the first reason: a race marked because its room
    // report did not fit keeps that text when it is later refunded as DISPUTED.
    tx.Db()
        .Prepare("UPDATE races SET review = ?2 WHERE id = ?1 AND review = ''")
        .Bind(race.id, why)
        .Run();
}

double RaceSettlement::FastestFinishSeconds(const RaceRecord& race) const {
    // A time race is decided when its timer runs out; a distance race when the road is driven.
    if (race.mode == "TimeEvent") return race.raceTime;
    // Dividing km/h by 3.6 gives metres per second. raceDistance counts road blocks: at 360 km/h,
    // or 100 m/s, 50 blocks of 100 m take at least 50 seconds.
    const double metresPerSecond = config.fastestVehicleKmh / 3.6;
    return race.raceDistance * config.roadBlockLength / metresPerSecond;
}

bool RaceSettlement::TooFast(const RaceRecord& race, std::int64_t at) const {
    // Before the start any finish is too early, and startedAt must not be read yet.
    if (!race.Started()) return true;
    return static_cast<double>(at - *race.startedAt) < FastestFinishSeconds(race);
}

bool RaceSettlement::RoomReportCounts(const RaceRecord& race) const {
    if (!race.room || race.players.size() != 2) return false;
    const RaceRecord::RoomReport& room = *race.room;
    // The room may list the players in either order.
    const bool samePlayers =
        (room.playerA == race.players[0].userId && room.playerB == race.players[1].userId) ||
        (room.playerA == race.players[1].userId && room.playerB == race.players[0].userId);
    if (!samePlayers) return false;
    // A winner from outside the race voids the whole report. A report without a winner still
    // counts, but SettleByRoom then decides nothing.
    if (room.winnerId && !race.FindPlayer(*room.winnerId)) return false;
    // A leave decides at any time; the winner property only after a possible finish.
    return room.ByLeave() || !room.winnerId || !TooFast(race, room.receivedAt);
}

int RaceSettlement::SweepTimeouts(Transaction& tx, std::int64_t now) const {
    // The ids are collected and the query is reset before settling, because Settle updates the
    // same table the query reads.
    std::vector<std::int64_t> due;
    Statement& select = tx.Db().Prepare(
        "SELECT id FROM races WHERE (state IN ('WAITING', 'READY', 'RUNNING') AND "
        "last_activity_at <= ?1) OR (state = 'REPORTING' AND result_opened_at <= ?2)");
    // These limits mirror the checks in TimedOut: with a time-out of 60 at time 1000, last
    // activity at 940 is due and at 941 is not.
    select.Bind(now - config.raceHeartbeatTimeoutSeconds, now - config.raceSettlementSeconds);
    while (select.Step())
        due.push_back(select.Int(0));
    select.Reset();
    int changed = 0;
    for (std::int64_t id : due) {
        // Each race is loaded afresh and judged on all its evidence, so a due race can still end
        // with a winner instead of a refund.
        if (auto race = RaceRecord::ById(tx, id); race && Settle(tx, *race, now)) ++changed;
    }
    return changed;
}

void RaceSettlement::AwardBonuses(Transaction& tx, const RaceRecord& race, std::int64_t now) const {
    // Free races earn nothing: otherwise bonuses could be farmed at no cost.
    if (race.entryPaise <= 0) return;
    Database& db = tx.Db();
    for (const RaceRecord::Player& player : race.players) {
        // Only completed races with an entry fee count towards milestones, including the one just
        // settled.
        Statement& played = db.Prepare(
            "SELECT COUNT(*) FROM race_players p JOIN races r ON r.id = p.race_id "
            "WHERE p.user_id = ?1 AND r.state = 'COMPLETED' AND r.entry_paise > 0");
        played.Bind(player.userId);
        const std::int64_t races = played.Step() ? played.Int(0) : 0;
        played.Reset();
        std::vector<std::pair<std::int64_t, std::int64_t>> reached;  // milestone id, bonus
        // Every milestone reached so far is selected, not just a new one; the ledger reference
        // stops repeats. With milestones at 5 and 10 games, the tenth race offers both, and the
        // one already paid comes back as Duplicate. A milestone added later is paid at the
        // player's next paid race.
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
        if (referrer.Step() && config.referralBonusPaise > 0) {
            const std::int64_t referrerId = referrer.Int(0);
            const std::string name = referrer.Text(1);
            referrer.Reset();
            // The reference names both race and player, so the referrer earns once per referred
            // player per paid race. Someone who referred both players of race 12 gets two rows,
            // such as "race:12:from:7" and "race:12:from:8".
            Ledger::Apply(tx, referrerId, "REFERRAL",
                          RaceRef(race.id) + ":from:" + std::to_string(player.userId),
                          Movement{0, 0, config.referralBonusPaise}, "Referral bonus from " + name,
                          now);
        }
    }
}

}  // namespace KorvaneServer
