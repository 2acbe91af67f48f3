/*
 * Links a short code that players can pass on to a room and its race settings. Create checks the
 * entry and the balance, clears expired codes and stores a new one; Check turns a code back into
 * the room while it is valid. Both use the same lifetime limit, so what Create deletes is exactly
 * what Check no longer accepts.
 */
#include "server/races/PrivateRoomService.h"

#include "server/core/Clock.h"
#include "server/core/Crypto.h"
#include "server/core/Money.h"
#include "server/core/ServerConfig.h"
#include "server/core/Validation.h"
#include "server/db/Database.h"
#include "server/http/InputError.h"
#include "server/races/EntryCatalog.h"
#include "server/wallet/Ledger.h"

namespace KorvaneServer {

void PrivateRoomService::Register(ApiRouter& router) {
    router.AfterAuth("create_private_room",
                     [this](const ApiRequest& f, const Caller& c) { return Create(f, c); });
    router.AfterAuth("check_private_room",
                     [this](const ApiRequest& f, const Caller&) { return Check(f); });
}

ApiReply PrivateRoomService::Create(const ApiRequest& form, const Caller& caller) {
    const std::string roomCode = form.Text("room_code", 64);
    const std::string mode = form.Text("mode", 16);
    const std::string track = form.Text("track", 16);
    const std::string vehicleType = form.Text("vehicle_type", 16);
    const std::int64_t bettingId = form.Integer("betting_amount_id", 1, INT32_MAX);
    if (!Validation::IsRaceMode(mode) || !Validation::IsTrack(track) ||
        !Validation::IsVehicleType(vehicleType)) {
        throw InputError("Unknown race mode, track or vehicle type");
    }
    // Read once, so the expiry limit and created_at refer to the same moment.
    const std::int64_t now = ctx.clock.Now();
    Transaction tx(ctx.db);
    Database& db = tx.Db();
    const Entry entry = EntryCatalog::Require(tx, bettingId);
    if (entry.vehicleType != vehicleType) return ApiReply::Fail("The entry amount does not match");
    // Only a check: no money is taken or reserved here, so the balance can change before the race.
    // A balance equal to the entry is enough; with an entry of 5000 paise, 4999 is refused.
    if (Ledger::Read(tx, caller.userId).Usable() < entry.entryPaise) {
        return ApiReply::Fail("Insufficient balance, please add money to create this race");
    }
    // Runs before the draw so that expired codes become free again. With now at 1000 and a
    // lifetime of 600, a room from 400 is deleted and one from 401 stays, the mirror image of the
    // condition in Check.
    db.Prepare("DELETE FROM private_rooms WHERE created_at <= ?1")
        .Bind(now - ctx.config.privateRoomLifetimeSeconds)
        .Run();
    std::string code;
    // Draws until no stored room has the code. With 31 characters in 6 places there are
    // 887,503,681 codes, so a second draw is rare. The search and the insert stay in one
    // transaction, so the code found free is the one stored.
    for (;;) {
        code = Crypto::RandomFromAlphabet(CODE_ALPHABET, CODE_LENGTH);
        Statement& taken = db.Prepare("SELECT 1 FROM private_rooms WHERE code = ?1");
        taken.Bind(code);
        if (!taken.Step()) break;
    }
    db.Prepare(
          "INSERT INTO private_rooms (code, room_code, user_id, betting_id, mode, track, "
          "vehicle_type, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
        .Bind(code, roomCode, caller.userId, bettingId, mode, track, vehicleType, now)
        .Run();
    tx.Commit();
    return ApiReply::Ok("Private room created", {{"private_room_code", code}});
}

// Looking up a code does not use it up: the row stays, and the same code can be checked again
// until it expires.
ApiReply PrivateRoomService::Check(const ApiRequest& form) {
    // Codes are made of capitals and digits, so abc234 typed in lower case has to become ABC234 to
    // match.
    const std::string code = Validation::Upper(form.Text("private_room_code", 16));
    Transaction tx(ctx.db);
    Statement& find = tx.Db().Prepare(
        "SELECT p.room_code, p.mode, p.track, p.vehicle_type, p.betting_id, e.entry_paise, "
        "e.prize_paise FROM private_rooms p JOIN entry_amounts e ON e.id = p.betting_id "
        "WHERE p.code = ?1 AND p.created_at > ?2");
    find.Bind(code, ctx.clock.Now() - ctx.config.privateRoomLifetimeSeconds);
    // An expired code gets the same answer as one that never existed.
    if (!find.Step()) return ApiReply::Fail("Invalid room code, please check it and try again");
    // The row is copied into the reply before Commit, while the statement still stands on it.
    nlohmann::json data{{"room_code", find.Text(0)},
                        {"private_room_code", code},
                        {"mode", find.Text(1)},
                        {"track", find.Text(2)},
                        {"vehicle_type", find.Text(3)},
                        {"betting_amount_id", find.Int(4)},
                        {"betting_amount", Money::Rupees(find.Int(5))},
                        {"race_type", "Private"},
                        {"winning_amount", Money::Rupees(find.Int(6))}};
    tx.Commit();
    return ApiReply::Ok("Private room found", data);
}

}  // namespace KorvaneServer
