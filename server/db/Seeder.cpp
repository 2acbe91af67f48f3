/*
 * Writes the starting rows of entry_amounts, milestones and app_config in one transaction, so a
 * failure part way leaves the database as it was. The two rule tables are filled only while empty,
 * which keeps later edits to their rows, whereas app_config is merged key by key on each run. The
 * tables must already exist.
 */
#include "server/db/Seeder.h"

#include "server/core/ServerConfig.h"
#include "server/db/Database.h"

#include <stdexcept>

namespace KorvaneServer::Seeder {
namespace {

bool IsEmpty(Transaction& tx, const std::string& table) {
    Statement& count = tx.Db().Prepare("SELECT COUNT(*) FROM " + table);
    const bool empty = count.Step() && count.Int(0) == 0;
    // One Step leaves the SELECT on its row; resetting it ends that read before the inserts into
    // the same table.
    count.Reset();
    return empty;
}

void SeedEntries(Transaction& tx, const nlohmann::json& entries) {
    if (!IsEmpty(tx, "entry_amounts")) return;
    // Becomes sort_order, so the first entry in the settings gets 0 and the second 1.
    int order = 0;
    for (const nlohmann::json& entry : entries) {
        tx.Db()
            .Prepare(
                "INSERT INTO entry_amounts (vehicle_type, title, entry_paise, prize_paise, "
                "race_time, race_distance, sort_order) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
            .Bind(entry.at("vehicleType").get<std::string>(), entry.at("title").get<std::string>(),
                  entry.at("entryPaise").get<std::int64_t>(),
                  entry.at("prizePaise").get<std::int64_t>(), entry.at("raceTime").get<double>(),
                  entry.at("raceDistance").get<double>(), order++)
            .Run();
    }
}

void SeedMilestones(Transaction& tx, const nlohmann::json& bonus) {
    if (!IsEmpty(tx, "milestones")) return;
    for (const nlohmann::json& milestone : bonus.value("milestones", nlohmann::json::array())) {
        tx.Db()
            .Prepare("INSERT INTO milestones (games_counter, bonus_paise) VALUES (?1, ?2)")
            .Bind(milestone.at("gamesCounter").get<std::int64_t>(),
                  milestone.at("bonusPaise").get<std::int64_t>())
            .Run();
    }
}

// Defaults go in first and yield to stored keys, then overrides replace them: with 5 stored and a
// default of 3 the value stays 5, but an override of 7 wins. Values are stored as JSON text, so
// strings keep their quotes.
void SeedConfiguration(Transaction& tx, const ServerConfig& config) {
    for (const auto& [key, value] : config.appConfiguration.items()) {
        tx.Db()
            .Prepare("INSERT OR IGNORE INTO app_config (key, value) VALUES (?1, ?2)")
            .Bind(key, value.dump())
            .Run();
    }
    if (!config.appConfigurationOverrides.is_object()) return;
    for (const auto& [key, value] : config.appConfigurationOverrides.items()) {
        tx.Db()
            .Prepare("INSERT OR REPLACE INTO app_config (key, value) VALUES (?1, ?2)")
            .Bind(key, value.dump())
            .Run();
    }
}

}  // namespace

void Seed(Database& db, const ServerConfig& config) {
    Transaction tx(db);
    try {
        SeedEntries(tx, config.entryAmounts);
        SeedMilestones(tx, config.bonus);
    } catch (const nlohmann::json::exception& e) {
        // Unwinding past tx rolls back the rows already inserted.
        throw std::runtime_error(std::string("config: a seed entry is incomplete: ") + e.what());
    }
    SeedConfiguration(tx, config);
    tx.Commit();
}

}  // namespace KorvaneServer::Seeder
