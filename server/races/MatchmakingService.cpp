/*
 * Serves three authenticated actions over the matchmaking table: posting a room code, withdrawing
 * it, and listing what other players have posted. Each handler does its database work in a single
 * Transaction, and a refusal returns before Commit. Posting depends on an earlier race request,
 * since the code must already stand in race_requests under the caller's id. Old rows are not
 * deleted here; the listing leaves them out by comparing created_at with a cutoff.
 */
#include "server/races/MatchmakingService.h"

#include "server/core/Clock.h"
#include "server/core/Money.h"
#include "server/core/ServerConfig.h"
#include "server/core/Validation.h"
#include "server/db/Database.h"
#include "server/http/InputError.h"
#include "server/races/EntryCatalog.h"

namespace KorvaneServer {

void MatchmakingService::Register(ApiRouter& router) {
    router.AfterAuth("create_match_making_record",
                     [this](const ApiRequest& f, const Caller& c) { return Create(f, c); });
    router.AfterAuth("remove_match_making_record",
                     [this](const ApiRequest& f, const Caller& c) { return Remove(f, c); });
    router.AfterAuth("get_match_making_records",
                     [this](const ApiRequest&, const Caller& c) { return List(c); });
}

ApiReply MatchmakingService::Create(const ApiRequest& form, const Caller& caller) {
    const std::string roomCode = form.Text("room_code", 64);
    const std::int64_t bettingId = form.Integer("betting_amount_id", 1, INT32_MAX);
    const std::string mode = form.Text("mode", 16);
    const std::string track = form.Text("track", 16);
    const std::string vehicleType = form.Text("vehicle_type", 16);
    // Checked before the transaction opens, so a form with an unknown value does no database work.
    if (!Validation::IsRaceMode(mode) || !Validation::IsTrack(track) ||
        !Validation::IsVehicleType(vehicleType)) {
        throw InputError("Unknown race mode, track or vehicle type");
    }
    Transaction tx(ctx.db);
    Database& db = tx.Db();
    const Entry entry = EntryCatalog::Require(tx, bettingId);
    if (entry.vehicleType != vehicleType) return ApiReply::Fail("The entry amount does not match");
    // Only the player the room code was issued to may advertise it.
    Statement& issued =
        db.Prepare("SELECT 1 FROM race_requests WHERE room_code = ?1 AND user_id = ?2");
    issued.Bind(roomCode, caller.userId);
    if (!issued.Step()) return ApiReply::Fail("Unknown room code, please request the race again");
    issued.Reset();
    // A code with no race yet counts 0 and a race with only its first player counts 1, so both may
    // still be advertised; from 2 on there is no seat left to offer.
    Statement& paired = db.Prepare(
        "SELECT COUNT(*) FROM race_players p JOIN races r "
        "ON r.id = p.race_id WHERE r.room_code = ?1");
    paired.Bind(roomCode);
    if (paired.Step() && paired.Int(0) >= 2) return ApiReply::Fail("This room is already full");
    paired.Reset();
    // OR IGNORE turns a row that would break a uniqueness constraint into a no-op. The earlier row
    // then keeps its created_at, so posting again does not prolong it, and the caller still gets
    // success.
    db.Prepare(
          "INSERT OR IGNORE INTO matchmaking (room_code, user_id, betting_id, mode, track, "
          "vehicle_type, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
        .Bind(roomCode, caller.userId, bettingId, mode, track, vehicleType, ctx.clock.Now())
        .Run();
    tx.Commit();
    return ApiReply::Ok("Matchmaking record created", {{"room_code", roomCode}});
}

// The user id in the WHERE clause keeps players from withdrawing each other's rooms. Deleting
// nothing also counts as success, so a repeated call is harmless.
ApiReply MatchmakingService::Remove(const ApiRequest& form, const Caller& caller) {
    const std::string roomCode = form.Text("room_code", 64);
    Transaction tx(ctx.db);
    tx.Db()
        .Prepare("DELETE FROM matchmaking WHERE room_code = ?1 AND user_id = ?2")
        .Bind(roomCode, caller.userId)
        .Run();
    tx.Commit();
    return ApiReply::Ok("Matchmaking record removed", {{"room_code", roomCode}});
}

ApiReply MatchmakingService::List(const Caller& caller) {
    // With a clock of 1000 and a lifetime of 300 the cutoff is 700: a row created at 701 is
    // listed, one created at 700 is not.
    const std::int64_t openSince = ctx.clock.Now() - ctx.config.matchmakingRecordLifetimeSeconds;
    Transaction tx(ctx.db);
    // The inner join supplies the amounts and drops a record whose entry no longer exists. Oldest
    // rooms come first, and the room code settles ties so the order is stable.
    Statement& list = tx.Db().Prepare(
        "SELECT m.betting_id, m.mode, m.track, m.vehicle_type, m.room_code, e.entry_paise, "
        "e.prize_paise FROM matchmaking m JOIN entry_amounts e ON e.id = m.betting_id "
        "WHERE m.user_id <> ?1 AND m.created_at > ?2 ORDER BY m.created_at, m.room_code");
    list.Bind(caller.userId, openSince);
    nlohmann::json records = nlohmann::json::array();
    while (list.Step()) {
        records.push_back({{"betting_amount_id", list.Int(0)},
                           {"mode", list.Text(1)},
                           {"track", list.Text(2)},
                           {"vehicle_type", list.Text(3)},
                           {"room_code", list.Text(4)},
                           {"betting_amount", Money::RupeesText(list.Int(5))},
                           {"winning_amount", Money::RupeesText(list.Int(6))}});
    }
    tx.Commit();
    // An empty list is answered with the FAILED status but still carries the empty array as its
    // data.
    if (records.empty()) return {ApiReply::FAILED, "No open races right now", records};
    return ApiReply::Ok("Open races", records);
}

}  // namespace KorvaneServer
