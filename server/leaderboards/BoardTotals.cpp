#include "server/leaderboards/BoardTotals.h"

#include "server/db/Database.h"

#include <fmt/format.h>

#include <optional>

namespace KorvaneServer::BoardTotals {
namespace {

// The ranking index answers a page and a rank (the count above an amount) from one range each;
// board_counts keeps how many players each board of a period ranks, so no reply counts them.
constexpr const char* TABLES = R"sql(
CREATE TABLE IF NOT EXISTS board_totals (
    board TEXT NOT NULL,
    period TEXT NOT NULL,
    start INTEGER NOT NULL,
    user_id INTEGER NOT NULL,
    amount INTEGER NOT NULL,
    PRIMARY KEY (board, period, start, user_id)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS board_rank ON board_totals(board, period, start, amount DESC, user_id);
CREATE TABLE IF NOT EXISTS board_counts (
    board TEXT NOT NULL,
    period TEXT NOT NULL,
    start INTEGER NOT NULL,
    players INTEGER NOT NULL,
    PRIMARY KEY (board, period, start)
) WITHOUT ROWID;
CREATE TRIGGER IF NOT EXISTS board_counts_new AFTER INSERT ON board_totals WHEN NEW.amount > 0
BEGIN
    INSERT INTO board_counts (board, period, start, players)
    VALUES (NEW.board, NEW.period, NEW.start, 1)
    ON CONFLICT (board, period, start) DO UPDATE SET players = players + 1;
END;
CREATE TRIGGER IF NOT EXISTS board_counts_grown AFTER UPDATE OF amount ON board_totals
WHEN OLD.amount <= 0 AND NEW.amount > 0
BEGIN
    INSERT INTO board_counts (board, period, start, players)
    VALUES (NEW.board, NEW.period, NEW.start, 1)
    ON CONFLICT (board, period, start) DO UPDATE SET players = players + 1;
END;
CREATE TABLE IF NOT EXISTS board_settings (
    key TEXT PRIMARY KEY,
    value INTEGER NOT NULL
);
)sql";

// The start of the period `p.column1` of a time `t`, `o` seconds east of UTC: the same
// arithmetic as LeaderboardService::PeriodStart (weeks begin on Monday; 1970-01-01 was a
// Thursday).
std::string PeriodStart(const std::string& t, std::int64_t o) {
    return fmt::format(
        "CASE p.column1 WHEN 'DAILY' THEN (({0} + {1}) / 86400) * 86400 - {1} "
        "WHEN 'WEEKLY' THEN (({0} + {1}) / 86400 - (({0} + {1}) / 86400 + 3) % 7) * 86400 - {1} "
        "WHEN 'MONTHLY' THEN CAST(strftime('%s', {0} + {1}, 'unixepoch', 'start of month') "
        "AS INTEGER) - {1} ELSE 0 END",
        t, o);
}

constexpr const char* PERIODS = "(VALUES ('DAILY'), ('WEEKLY'), ('MONTHLY'), ('TOP_WINNING')) AS p";
constexpr const char* COUNTED = "kind IN ('PRIZE', 'MILESTONE', 'REFERRAL')";

// What the tables hold: a database whose totals were kept in another form sums them again.
constexpr std::int64_t TOTALS_VERSION = 1;

std::optional<std::int64_t> Setting(Database& db, const char* key) {
    Statement& stored = db.Prepare("SELECT value FROM board_settings WHERE key = ?1");
    stored.Bind(key);
    std::optional<std::int64_t> value;
    if (stored.Step()) value = stored.Int(0);
    stored.Reset();
    return value;
}

void InstallTrigger(Database& db, std::int64_t offsetSeconds) {
    db.Exec("DROP TRIGGER IF EXISTS board_totals_add");
    // The offset is the server's own integer setting, never outside input.
    const std::string sql = fmt::format(
        "CREATE TRIGGER board_totals_add AFTER INSERT ON ledger WHEN NEW.{0} BEGIN "
        "INSERT INTO board_totals (board, period, start, user_id, amount) "
        "SELECT CASE WHEN NEW.kind = 'PRIZE' THEN 'WIN' ELSE 'BONUS' END, p.column1, {1}, "
        "NEW.user_id, CASE WHEN NEW.kind = 'PRIZE' THEN NEW.d_winning ELSE NEW.d_bonus END "
        "FROM {2} WHERE true ON CONFLICT (board, period, start, user_id) "
        "DO UPDATE SET amount = amount + excluded.amount; END",
        COUNTED, PeriodStart("NEW.created_at", offsetSeconds), PERIODS);
    db.Exec(sql.c_str());
}

}  // namespace

void Suspend(Database& db) {
    db.Exec("DROP TRIGGER IF EXISTS board_totals_add");
}

void Rebuild(Database& db, int timezoneOffsetMinutes) {
    const std::int64_t offset = static_cast<std::int64_t>(timezoneOffsetMinutes) * 60;
    db.Exec("DELETE FROM board_totals");
    db.Exec("DELETE FROM board_counts");  // the inserts below count again
    const std::string sql = fmt::format(
        "INSERT INTO board_totals (board, period, start, user_id, amount) "
        "SELECT CASE WHEN l.kind = 'PRIZE' THEN 'WIN' ELSE 'BONUS' END, p.column1, {0}, "
        "l.user_id, SUM(CASE WHEN l.kind = 'PRIZE' THEN l.d_winning ELSE l.d_bonus END) "
        "FROM ledger AS l, {1} WHERE l.{2} GROUP BY 1, 2, 3, 4",
        PeriodStart("l.created_at", offset), PERIODS, COUNTED);
    db.Exec(sql.c_str());
    InstallTrigger(db, offset);
    Statement& store = db.Prepare(
        "INSERT INTO board_settings (key, value) VALUES (?1, ?2) "
        "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    store.Bind("timezoneOffsetMinutes", static_cast<std::int64_t>(timezoneOffsetMinutes));
    store.Run();
    store.Bind("totalsVersion", TOTALS_VERSION);
    store.Run();
}

void Prepare(Database& db, int timezoneOffsetMinutes) {
    Transaction tx(db);
    Database& d = tx.Db();
    d.Exec(TABLES);
    const std::optional<std::int64_t> zone = Setting(d, "timezoneOffsetMinutes");
    if (zone != timezoneOffsetMinutes || Setting(d, "totalsVersion") != TOTALS_VERSION)
        Rebuild(d, timezoneOffsetMinutes);
    else
        InstallTrigger(d, static_cast<std::int64_t>(timezoneOffsetMinutes) * 60);
    tx.Commit();
}

}  // namespace KorvaneServer::BoardTotals
