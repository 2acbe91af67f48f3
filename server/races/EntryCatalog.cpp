/*
 * Reads the entry amounts that races are priced by. List answers clients in a transaction of its
 * own, while Find and Require work inside the caller's transaction, so a service can check an
 * entry and act on it in one step. All three see only active entries.
 */
#include "server/races/EntryCatalog.h"

#include "server/core/Clock.h"
#include "server/core/Money.h"
#include "server/core/ServerConfig.h"
#include "server/core/Validation.h"
#include "server/db/Database.h"
#include "server/http/InputError.h"

namespace KorvaneServer {

void EntryCatalog::Register(ApiRouter& router) {
    router.AfterAuth("get_betting_amounts",
                     [this](const ApiRequest& f, const Caller&) { return List(f); });
}

// An inactive entry looks the same as an unknown id. The columns are selected in the member order
// of Entry, which the positional initialiser relies on; change both together.
std::optional<Entry> EntryCatalog::Find(Transaction& tx, std::int64_t id) {
    Statement& find = tx.Db().Prepare(
        "SELECT id, vehicle_type, title, entry_paise, prize_paise, race_time, race_distance "
        "FROM entry_amounts WHERE id = ?1 AND active = 1");
    find.Bind(id);
    if (!find.Step()) return std::nullopt;
    return Entry{find.Int(0), find.Text(1), find.Text(2), find.Int(3),
                 find.Int(4), find.Real(5), find.Real(6)};
}

// Lets callers use the entry without testing for an empty result; they must expect the exception
// instead.
Entry EntryCatalog::Require(Transaction& tx, std::int64_t id) {
    std::optional<Entry> entry = Find(tx, id);
    if (!entry) throw InputError("Unknown entry amount");
    return *entry;
}

ApiReply EntryCatalog::List(const ApiRequest& form) {
    const std::string vehicleType = form.Text("vehicle_type", 16);
    if (!Validation::IsVehicleType(vehicleType)) throw InputError("Unknown vehicle type");
    // With now at 1000 and a lifetime of 60 the limit is 940: a record created at 941 counts as
    // waiting, one from 940 does not. MatchmakingService::List uses the same limit.
    const std::int64_t openSince = ctx.clock.Now() - ctx.config.matchmakingRecordLifetimeSeconds;
    Transaction tx(ctx.db);
    // The counts are subqueries, so an entry with nobody waiting or racing is still listed, with
    // 0.
    Statement& list = tx.Db().Prepare(
        "SELECT e.id, e.title, e.entry_paise, e.prize_paise, e.race_time, e.race_distance, "
        "(SELECT COUNT(*) FROM matchmaking m WHERE m.betting_id = e.id AND m.created_at > ?2), "
        "(SELECT COUNT(*) FROM races r WHERE r.betting_id = e.id AND "
        "r.state IN ('READY', 'RUNNING', 'REPORTING')) "
        "FROM entry_amounts e WHERE e.vehicle_type = ?1 AND e.active = 1 "
        "ORDER BY e.sort_order, e.id");
    list.Bind(vehicleType, openSince);
    nlohmann::json entries = nlohmann::json::array();
    while (list.Step()) {
        entries.push_back({{"betting_amount_id", list.Int(0)},
                           {"betting_title", list.Text(1)},
                           {"betting_amount", Money::Rupees(list.Int(2))},
                           {"winning_amount", Money::Rupees(list.Int(3))},
                           {"race_time", list.Real(4)},
                           {"race_distance", list.Real(5)},
                           {"users_waiting", list.Int(6)},
                           {"running_games", list.Int(7)}});
    }
    tx.Commit();
    return ApiReply::Ok("Entry amounts", entries);
}

}  // namespace KorvaneServer
