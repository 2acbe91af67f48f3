/*
 * Takes a race from the issued room code to the final answer, one API call per step. A request
 * issues the code, the first create call opens the race as WAITING, the second makes it READY, and
 * a start call makes it RUNNING. Deciding results and time-outs is left to the RaceSettlement
 * object, which the look-up helpers consult before a handler acts on an existing race. Handlers
 * work on RaceRecord snapshots, so they reload after a write whose effect they need. Changes made
 * by a look-up last only if the handler then commits.
 */
#include "server/races/RaceService.h"

#include "server/core/Clock.h"
#include "server/core/Crypto.h"
#include "server/core/Money.h"
#include "server/core/Paging.h"
#include "server/core/ServerConfig.h"
#include "server/core/Validation.h"
#include "server/db/Database.h"
#include "server/http/InputError.h"
#include "server/races/EntryCatalog.h"
#include "server/races/JoinTicket.h"
#include "server/races/RaceRecord.h"
#include "server/wallet/Ledger.h"

#include <chrono>

namespace KorvaneServer {
namespace {

constexpr std::size_t ROOM_CODE_MAX = 64;
// Leaves out I, L, O, 0 and 1, which are easily misread, so 31 characters remain.
constexpr std::string_view ROOM_CODE_ALPHABET = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";

// Throws at the first unknown value, so the message names just one problem.
void RequireEnums(const std::string& mode, const std::string& track, const std::string& vehicle) {
    if (!Validation::IsRaceMode(mode)) throw InputError("Unknown race mode");
    if (!Validation::IsTrack(track)) throw InputError("Unknown track");
    if (!Validation::IsVehicleType(vehicle)) throw InputError("Unknown vehicle type");
}

// The room service checks tickets by its own clock, which the development clock does not move.
std::int64_t WallClockSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void RaceService::Register(ApiRouter& router) {
    using Method = ApiReply (RaceService::*)(const ApiRequest&, const Caller&);
    // The inner lambda copies `this` and `method` because it runs long after Register has
    // returned. The service must therefore outlive the router's use of these handlers.
    auto add = [&](const char* name, Method method) {
        router.AfterAuth(name, [this, method](const ApiRequest& f, const Caller& c) {
            return (this->*method)(f, c);
        });
    };
    add("request_race", &RaceService::RequestRace);
    add("create_race_record", &RaceService::CreateRace);
    add("start_race", &RaceService::StartRace);
    add("update_race_timer", &RaceService::UpdateTimer);
    add("end_race", &RaceService::EndRace);
    add("get_race_history", &RaceService::History);
}

// Draws "KR" plus 14 random characters, 16 in all and well under ROOM_CODE_MAX, until
// race_requests has no such code. It does not reserve the code: the caller must insert it in the
// same transaction.
std::string RaceService::NewRoomCode(Transaction& tx) {
    for (;;) {
        std::string code = "KR" + Crypto::RandomFromAlphabet(ROOM_CODE_ALPHABET, 14);
        Statement& taken = tx.Db().Prepare("SELECT 1 FROM race_requests WHERE room_code = ?1");
        taken.Bind(code);
        if (!taken.Step()) return code;
    }
}

ApiReply RaceService::RequestRace(const ApiRequest& form, const Caller& caller) {
    const std::int64_t bettingId = form.Integer("betting_amount_id", 1, INT32_MAX);
    Transaction tx(ctx.db);
    const Entry entry = EntryCatalog::Require(tx, bettingId);
    // Only a check: nothing is charged or held here. The entry is taken in CreateRace, which tests
    // the balance again because it may have changed in between.
    if (Ledger::Read(tx, caller.userId).Usable() < entry.entryPaise) {
        return ApiReply::Fail("Insufficient balance, please add money to join this race");
    }
    const std::string code = NewRoomCode(tx);
    tx.Db()
        .Prepare(
            "INSERT INTO race_requests (room_code, user_id, betting_id, created_at) "
            "VALUES (?1, ?2, ?3, ?4)")
        .Bind(code, caller.userId, bettingId, ctx.clock.Now())
        .Run();
    tx.Commit();
    nlohmann::json data{{"unique_room_code", code}};
    // The ticket proves to the room service that this player may take a seat in a race room.
    if (!ctx.config.roomServiceSecret.empty()) {
        // The expiry is absolute: at wall-clock second 5000 with a lifetime of 60, the ticket
        // carries 5060. Without a configured secret the reply has no join_ticket at all.
        const JoinTicket ticket{caller.userId, code, bettingId,
                                WallClockSeconds() + ctx.config.joinTicketLifetimeSeconds};
        data["join_ticket"] = ticket.Sign(ctx.config.roomServiceSecret);
    }
    return ApiReply::Ok("Race request accepted", data);
}

// The fields of create_race_record, checked.
struct RaceForm {
    std::string roomCode, raceType, mode, track, vehicleType, vehicleModel, opponent;
    std::int64_t bettingId = 0;

    // Reads and checks the whole form before CreateRace opens its transaction. The opponent id is
    // not verified; it is only stored as a hint beside the player.
    static RaceForm Read(const ApiRequest& form) {
        RaceForm race;
        race.roomCode = form.Text("room_code", ROOM_CODE_MAX);
        race.raceType = form.OptionalText("race_type", 16);
        race.bettingId = form.Integer("betting_amount_id", 1, INT32_MAX);
        race.mode = form.Text("mode", 16);
        race.track = form.Text("track", 16);
        race.vehicleType = form.Text("vehicle_type", 16);
        race.vehicleModel = form.Text("vehicle_model", 16);
        race.opponent = form.OptionalText("opponent_id", 32);
        RequireEnums(race.mode, race.track, race.vehicleType);
        // A model is valid only for its vehicle type, so the type has to be checked first.
        if (!Validation::IsVehicleModel(race.vehicleType, race.vehicleModel)) {
            throw InputError("Unknown vehicle model");
        }
        // The race type is optional: an empty one passes and is stored as it is.
        if (!race.raceType.empty() && race.raceType != "Public" && race.raceType != "Private") {
            throw InputError("Unknown race type");
        }
        return race;
    }
};

// Does not ask who the code was issued to, because the second player joins with a code issued to
// the first. That is why it compares the entry instead.
std::optional<RaceRecord> RaceService::FindOrOpenRace(Transaction& tx, const RaceForm& form,
                                                      const Entry& entry, std::string& refusal) {
    Database& db = tx.Db();
    Statement& issued = db.Prepare("SELECT betting_id FROM race_requests WHERE room_code = ?1");
    issued.Bind(form.roomCode);
    if (!issued.Step()) {
        refusal = "Unknown room code, please request the race again";
        return std::nullopt;
    }
    const std::int64_t issuedFor = issued.Int(0);
    issued.Reset();
    // A code issued for entry 3 cannot open or join a race on entry 4, so both players are held to
    // the entry that was requested.
    if (issuedFor != form.bettingId || entry.vehicleType != form.vehicleType) {
        refusal = "The entry amount does not match this race";
        return std::nullopt;
    }
    const std::int64_t now = ctx.clock.Now();
    if (std::optional<RaceRecord> race = RaceRecord::ByRoomCode(tx, form.roomCode)) {
        // Settle writes to the database, not to this snapshot, so a change is only visible after
        // loading the race again.
        if (settlement.Settle(tx, *race, now)) race = RaceRecord::ById(tx, race->id);
        return race;
    }
    // Entry and prize are copied into the race, so a later change to the catalogue does not alter
    // a race already open. Placeholder ?9 fills both timestamps.
    db.Prepare(
          "INSERT INTO races (room_code, betting_id, race_type, mode, track, vehicle_type, "
          "entry_paise, prize_paise, state, created_at, last_activity_at) "
          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 'WAITING', ?9, ?9)")
        .Bind(form.roomCode, form.bettingId, form.raceType, form.mode, form.track, form.vehicleType,
              entry.entryPaise, entry.prizePaise, now)
        .Run();
    // Must directly follow the INSERT, as another insert would change the last id. The new record
    // has no players yet; CreateRace adds the caller.
    return RaceRecord::ById(tx, db.LastInsertId());
}

// Both players call this with the same room code: the first opens the race, the second completes
// the pair. Charge, player row and state change share one transaction, so none of them is stored
// without the others.
ApiReply RaceService::CreateRace(const ApiRequest& request, const Caller& caller) {
    const RaceForm form = RaceForm::Read(request);
    Transaction tx(ctx.db);
    Database& db = tx.Db();
    const Entry entry = EntryCatalog::Require(tx, form.bettingId);
    std::string refusal;
    const std::optional<RaceRecord> race = FindOrOpenRace(tx, form, entry, refusal);
    if (!race) return ApiReply::Fail(refusal);
    const nlohmann::json data{{"room_code", form.roomCode}, {"race_id", race->id}};
    // A repeated call from a player already in the race succeeds without a second charge. This
    // comes before the checks for a finished or full race, which would otherwise turn a retry into
    // a failure.
    if (race->FindPlayer(caller.userId)) {
        tx.Commit();
        return ApiReply::Ok("Race already recorded", data);
    }
    if (race->IsFinal()) return ApiReply::Fail("This race is over");
    if (race->players.size() >= 2) return ApiReply::Fail("This race already has two players");
    if (race->bettingId != form.bettingId)
        return ApiReply::Fail("The entry amount does not match this race");

    const std::int64_t now = ctx.clock.Now();
    // Stays at its defaults for a free entry, so the ledger is not touched and no payment is
    // recorded.
    Movement charge;
    if (entry.entryPaise > 0) {
        charge = Ledger::SplitCharge(Ledger::Read(tx, caller.userId), entry.entryPaise);
        // The reference names the race, which ties the ledger entry to it. Any result but Applied
        // stops here, before the player row is written and without Commit, so a race opened just
        // above is not kept either.
        if (Ledger::Apply(tx, caller.userId, "ENTRY", "race:" + std::to_string(race->id), charge,
                          "Entry fee for race " + form.roomCode, now) != Ledger::Result::Applied) {
            return ApiReply::Fail("Insufficient balance, please add money to join this race");
        }
    }
    // The charge holds negative amounts and the paid columns positive ones, hence the minus signs.
    // A charge of -800 deposit and -200 winning is stored as 800 and 200, for an entry of 1000
    // paise.
    db.Prepare(
          "INSERT INTO race_players (race_id, user_id, vehicle_model, opponent_hint, paid_deposit, "
          "paid_winning, paid_bonus, joined_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
        .Bind(race->id, caller.userId, form.vehicleModel, form.opponent, -charge.deposit,
              -charge.winning, -charge.bonus, now)
        .Run();
    // The snapshot was taken before the insert above, so a size of 1 means the caller is the
    // second player. For the first player it is 0 and the race stays WAITING.
    if (race->players.size() == 1) {
        db.Prepare("UPDATE races SET state = 'READY', last_activity_at = ?2 WHERE id = ?1")
            .Bind(race->id, now)
            .Run();
        // The room is full now; removing its listing in the same transaction keeps it from being
        // offered to a third player.
        db.Prepare("DELETE FROM matchmaking WHERE room_code = ?1").Bind(form.roomCode).Run();
    }
    tx.Commit();
    return ApiReply::Ok("Race created", data);
}

// Membership is checked before Settle, so a call from an outsider changes nothing. The returned
// record already reflects whatever Settle did, but the caller must commit to keep it.
RaceRecord RaceService::PlayersRace(Transaction& tx, const std::string& roomCode,
                                    const Caller& caller) {
    std::optional<RaceRecord> race = RaceRecord::ByRoomCode(tx, roomCode);
    if (!race) throw InputError("Race not found");
    if (!race->FindPlayer(caller.userId)) throw InputError("You are not a player of this race");
    if (settlement.Settle(tx, *race, ctx.clock.Now())) race = RaceRecord::ById(tx, race->id);
    return *race;
}

ApiReply RaceService::StartRace(const ApiRequest& form, const Caller& caller) {
    const std::string roomCode = form.Text("room_code", ROOM_CODE_MAX);
    Transaction tx(ctx.db);
    const RaceRecord race = PlayersRace(tx, roomCode, caller);
    // The race may have become final in the look-up just above, so the refusal commits to keep
    // that.
    if (race.IsFinal()) {
        tx.Commit();
        return ApiReply::Fail("This race is over");
    }
    if (race.state == "WAITING") return ApiReply::Fail("The opponent has not joined yet");
    // Only the first start call moves the race. The other player's call, or a repeat, finds it
    // past READY, leaves started_at alone and gets the same success, so both players share one
    // start time.
    if (race.state == "READY") {
        const std::int64_t now = ctx.clock.Now();
        tx.Db()
            .Prepare(
                "UPDATE races SET state = 'RUNNING', started_at = ?2, last_activity_at = ?2 "
                "WHERE id = ?1")
            .Bind(race.id, now)
            .Run();
        // A room report that came first (an opponent who left before the start) decides now.
        settlement.Settle(tx, *RaceRecord::ById(tx, race.id), now);
    }
    tx.Commit();
    return ApiReply::Ok("Race started", {{"room_code", roomCode}});
}

// Serves as the heartbeat of a running race and tells the client when to stop. PlayersRace
// consults the settlement before last_activity_at is moved, so a time-out is judged by the
// previous activity and not by this call.
ApiReply RaceService::UpdateTimer(const ApiRequest& form, const Caller& caller) {
    const std::string roomCode = form.Text("room_code", ROOM_CODE_MAX);
    Transaction tx(ctx.db);
    const RaceRecord race = PlayersRace(tx, roomCode, caller);
    std::string status = "RUNNING";
    std::string winner;
    if (race.state == "COMPLETED") {
        status = "COMPLETED";
        winner = race.winnerId ? std::to_string(*race.winnerId) : "";
    } else if (race.IsFinal()) {
        // DISPUTED is reported as CANCELLED too: in neither state does the client get a winner.
        status = "CANCELLED";
    } else {
        // An open result is still running for the clients: only the final word ends it.
        tx.Db()
            .Prepare("UPDATE races SET last_activity_at = ?2 WHERE id = ?1")
            .Bind(race.id, ctx.clock.Now())
            .Run();
    }
    tx.Commit();
    return ApiReply::Ok("Race timer updated", {{"status", status}, {"user_id_winner", winner}});
}

// Stores the caller's report, lets the settlement decide with it, and answers from the state that
// results. While the race stays open the reply says to wait, and a later call by the same player
// can fetch the outcome.
ApiReply RaceService::EndRace(const ApiRequest& form, const Caller& caller) {
    const std::string roomCode = form.Text("room_code", ROOM_CODE_MAX);
    const std::string winningStatus = form.Text("winning_status", 1);
    const std::string endReason = form.OptionalText("end_reason", 256);
    if (winningStatus != "Y" && winningStatus != "N")
        throw InputError("winning_status must be Y or N");
    Transaction tx(ctx.db);
    const std::int64_t now = ctx.clock.Now();
    RaceRecord race = PlayersRace(tx, roomCode, caller);
    if (!race.Started()) return CallOffBeforeStart(tx, race, caller.userId, winningStatus, now);
    // Refers into race.players, so it must not be used after `race` is reassigned below.
    const RaceRecord::Player& me = *race.FindPlayer(caller.userId);
    // The first report stands. A repeated call, even with the other status, skips to the reply and
    // changes neither the report nor its time.
    if (me.report.empty()) {
        if (std::string refusal = RefuseClaim(race, me, winningStatus, now); !refusal.empty())
            return ApiReply::Fail(refusal);
        tx.Db()
            .Prepare(
                "UPDATE race_players SET report = ?3, end_reason = ?4, reported_at = ?5 "
                "WHERE race_id = ?1 AND user_id = ?2")
            .Bind(race.id, caller.userId, winningStatus, endReason, now)
            .Run();
        // Settle must see the report just written, which the old snapshot lacks.
        race = *RaceRecord::ById(tx, race.id);
        // False from Settle on a race already final means the decision was made before this
        // report, so the report can only be compared with it.
        if (!settlement.Settle(tx, race, now) && race.IsFinal()) NoteLateReport(tx, race);
        // Loaded once more because Settle may have changed the state and the credited prize that
        // EndReply reads.
        race = *RaceRecord::ById(tx, race.id);
    }
    ApiReply reply = EndReply(race, caller.userId);
    tx.Commit();
    return reply;
}

// Before the start only a concession counts: both players' "N" call the race off (a road that
// differs on the two clients), refunding both at once; a "Y" or a lone "N" changes nothing.
ApiReply RaceService::CallOffBeforeStart(Transaction& tx, const RaceRecord& race,
                                         std::int64_t userId, const std::string& winningStatus,
                                         std::int64_t now) {
    const RaceRecord::Player* me = race.FindPlayer(userId);
    const RaceRecord::Player* other = me ? race.Opponent(userId) : nullptr;
    // The call-off needs two players and an "N"; `other` is null while the caller is alone.
    if (race.IsFinal() || winningStatus != "N" || !other) {
        tx.Commit();  // keeps a time-out the look-up applied
        return ApiReply::Fail(race.IsFinal() ? "This race is over"
                                             : "The race has not started, nothing to report");
    }
    // A repeated "N" keeps the time of the first one.
    if (me->report.empty())
        tx.Db()
            .Prepare(
                "UPDATE race_players SET report = 'N', reported_at = ?3 "
                "WHERE race_id = ?1 AND user_id = ?2")
            .Bind(race.id, userId, now)
            .Run();
    // The snapshot predates the update above, but that touched only the caller's row, so the
    // opponent's report is still current. The first "N" finds an empty report and is merely
    // stored; the second finds "N" and triggers the refund.
    const bool calledOff = other->report == "N";
    if (calledOff)
        settlement.Refund(tx, race, "CANCELLED", "both players called it off before the start",
                          now);
    tx.Commit();
    // Both outcomes are sent as failures, since no race result was recorded; the message tells
    // them apart.
    return ApiReply::Fail(calledOff ? "The race was called off, both entries are refunded"
                                    : "The race has not started, nothing to report");
}

// Returns the refusal text, or an empty string when the report may be stored.
std::string RaceService::RefuseClaim(const RaceRecord& race, const RaceRecord::Player& me,
                                     const std::string& winningStatus, std::int64_t now) const {
    // An "N" gives the win away, so its timing needs no check. A final race passes as well, so
    // that the late report is stored and can be compared with the result.
    if (winningStatus != "Y" || race.IsFinal()) return "";
    // A win by a leave, or one the opponent conceded, may come at any time; a finish may not.
    const RaceRecord::Player* other = race.Opponent(me.userId);
    const bool conceded = other && other->report == "N";
    const bool left = race.room && race.room->ByLeave() && race.room->winnerId == me.userId;
    // The speed limit applies only to a win claimed by finishing. If the opponent has reported
    // "N", or the room report names the caller as winner by a leave, even an early "Y" passes.
    if (!conceded && !left && settlement.TooFast(race, now))
        return "A finish this fast is not possible on this road; the report was refused";
    return "";
}

// Runs only for a completed race with a winner; a disputed or cancelled one has no result to
// contradict.
void RaceService::NoteLateReport(Transaction& tx, const RaceRecord& race) const {
    if (race.state != "COMPLETED" || !race.winnerId) return;
    for (const RaceRecord::Player& player : race.players) {
        // The two sides differ when the claim and the result disagree. With winner 7, a "Y" from
        // player 9 gives true against false and marks the race; a "Y" from 7 gives true twice and
        // does not. Players who have not reported are skipped.
        if (!player.report.empty() && (player.report == "Y") != (player.userId == *race.winnerId))
            RaceSettlement::MarkForReview(tx, race, "a client's report contradicts the result");
    }
}

// `userId` must be a player of the race, since the look-up is not checked for null. The amount
// comes from the player's credited prize, not from the race's advertised one, so it shows 0 until
// something is credited.
ApiReply RaceService::EndReply(const RaceRecord& race, std::int64_t userId) {
    const std::int64_t credited = race.FindPlayer(userId)->prizePaise;
    const nlohmann::json data{{"winning_amount", Money::WholeRupees(credited)}};
    if (race.state == "COMPLETED") {
        return ApiReply::Ok(credited > 0 ? "Prize credited to your winnings" : "Race ended", data);
    }
    if (race.state == "DISPUTED") {
        return ApiReply::Ok("The result could not be confirmed; both entry fees were refunded",
                            data);
    }
    if (race.state == "CANCELLED") {
        return ApiReply::Ok("The race was cancelled and the entry fee refunded", data);
    }
    // Recorded, but open: status 0 keeps the client's timer updates going until the final word.
    return ApiReply{ApiReply::FAILED, "Result recorded, waiting for the race to be confirmed",
                    data};
}

// Lists the caller's races, newest first, one page at a time. The total and the page are read in
// the same transaction, so they describe the same set of races.
ApiReply RaceService::History(const ApiRequest& form, const Caller& caller) {
    Paging paging;
    paging.page = form.Page();
    paging.pageSize = ctx.config.historyPageSize;
    Transaction tx(ctx.db);
    Database& db = tx.Db();
    Statement& count = db.Prepare("SELECT COUNT(*) FROM race_players WHERE user_id = ?1");
    count.Bind(caller.userId);
    paging.total = count.Step() ? count.Int(0) : 0;
    // The left joins keep races that no opponent has joined, giving id 0 and an empty name. As a
    // race has at most two players, each yields one row and LIMIT counts races. The winner
    // comparison is 1 for a win, 0 for a loss and NULL while there is no winner.
    Statement& rows = db.Prepare(
        "SELECT r.id, r.room_code, r.state, r.race_type, COALESCE(o.user_id, 0), "
        "COALESCE(u.player_name, ''), r.entry_paise, p.prize_paise, r.winner_id = ?1, r.created_at "
        "FROM race_players p JOIN races r ON r.id = p.race_id "
        "LEFT JOIN race_players o ON o.race_id = r.id AND o.user_id <> ?1 "
        "LEFT JOIN users u ON u.id = o.user_id "
        "WHERE p.user_id = ?1 ORDER BY r.id DESC LIMIT ?2 OFFSET ?3");
    rows.Bind(caller.userId, paging.pageSize, paging.Skip());
    nlohmann::json records = nlohmann::json::array();
    while (rows.Step()) {
        records.push_back({{"race_id", rows.Int(0)},
                           {"room_code", rows.Text(1)},
                           {"status", rows.Text(2)},
                           {"race_type", rows.Text(3)},
                           {"opponant_id", rows.Int(4)},
                           {"opponant_name", rows.Text(5)},
                           {"betting_amount", Money::Rupees(rows.Int(6))},
                           {"winning_amount", Money::RupeesText(rows.Int(7))},
                           {"winning_status", rows.Int(8)},
                           {"created_at", rows.Int(9)}});
    }
    nlohmann::json data{{"records", records}};
    paging.WriteTo(data);
    tx.Commit();
    return ApiReply::Ok("Race history", data);
}

}  // namespace KorvaneServer
