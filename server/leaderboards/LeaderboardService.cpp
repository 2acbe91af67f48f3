/*
 * Answers four after-login queries: a paged prize ranking, a bonus top list, the milestone list
 * and the caller's referral bonuses. Request fields are read before the Transaction opens, because
 * it locks the database; the queries of one reply then share that transaction, so their figures
 * agree. PeriodStart turns a filter name into the UTC second from which ledger rows count, using
 * the date helpers and a fixed offset from the settings. Register's lambdas hold `this`, so the
 * service must outlive the routes.
 */
#include "server/leaderboards/LeaderboardService.h"

#include "server/accounts/PlayerRecord.h"
#include "server/core/Clock.h"
#include "server/core/Money.h"
#include "server/core/Paging.h"
#include "server/core/ServerConfig.h"
#include "server/core/Validation.h"
#include "server/db/Database.h"
#include "server/http/InputError.h"

#include <cstdio>

namespace KorvaneServer {
namespace {

constexpr std::int64_t DAY = 86400;  ///< seconds
constexpr int BONUS_LEADERBOARD_SIZE = 50;

// Days since 1970-01-01 of a civil date, and back (H. Hinnant's algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from 1 March, which puts the leap day last; January and February therefore
    // belong to the year before.
    y -= m <= 2;
    // An era is 400 years. Subtracting 399 makes the division round down for negative years: -1
    // becomes -400 / 400 = -1 instead of 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Months run from March as 0 to February as 11. For April, (153 * 1 + 2) / 5 gives the 31 days
    // of March that come before it.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The last constant moves day 0 to 1970-01-01: that date has era 4 and doe 135080, and 584388
    // + 135080 - 719468 is 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days so that dividing by 365 gives the year of the era. For day 0, doe is
    // 135080 and (135080 - 92 + 3 - 0) / 365 gives 369.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February get back the year that counting from March took away: 369 + 1600 + 1 is
    // 1970.
    y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // C++ division rounds toward zero, so one is taken off when there is a remainder and the signs
    // differ: second -1 falls on day -1, while -86400 divides evenly and also gives -1.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

std::string RequireFilter(const ApiRequest& form) {
    const std::string filter = form.Text("filter", 16);
    // An unknown name must stop here, because PeriodStart would treat it as having no lower limit.
    if (!Validation::IsLeaderboardFilter(filter)) throw InputError("Unknown leaderboard filter");
    return filter;
}

}  // namespace

// Shifts the time to local, finds the first local day of the period and shifts back to UTC. With
// an offset of 330 minutes, now = 100000 becomes 119800, which is day 1, so DAILY starts at 86400
// - 19800 = 66600.
std::int64_t LeaderboardService::PeriodStart(const std::string& filter, std::int64_t now,
                                             int timezoneOffsetMinutes) {
    const std::int64_t offset = static_cast<std::int64_t>(timezoneOffsetMinutes) * 60;
    const std::int64_t day = FloorDiv(now + offset, DAY);
    std::int64_t startDay = 0;
    if (filter == "DAILY") {
        startDay = day;
    } else if (filter == "WEEKLY") {
        // The remainder is the number of days since Monday: day 10, a Sunday, gives 13 % 7 = 6 and
        // goes back to day 4.
        startDay = day - (day + 3) % 7;  // 1970-01-01 was a Thursday; weeks begin on Monday
    } else if (filter == "MONTHLY") {
        std::int64_t y = 0;
        unsigned m = 0, d = 0;
        CivilFromDays(day, y, m, d);
        startDay = DaysFromCivil(y, m, 1);
    } else {
        // Any other filter counts from the epoch, without a shift by the offset.
        return 0;
    }
    return startDay * DAY - offset;
}

void LeaderboardService::Register(ApiRouter& router) {
    router.AfterAuth("get_leaderboards",
                     [this](const ApiRequest& f, const Caller& c) { return Leaderboard(f, c); });
    router.AfterAuth("get_winners",
                     [this](const ApiRequest& f, const Caller&) { return Winners(f); });
    router.AfterAuth("get_bonus_milestones",
                     [this](const ApiRequest&, const Caller&) { return Milestones(); });
    router.AfterAuth(
        "get_referee_game_bonus_history",
        [this](const ApiRequest& f, const Caller& c) { return ReferralHistory(f, c); });
}

ApiReply LeaderboardService::Leaderboard(const ApiRequest& form, const Caller& caller) {
    const std::string filter = RequireFilter(form);
    // The value is dropped, but a malformed or negative one still fails the request.
    form.OptionalInteger("prev_rank", 0, INT32_MAX, 0);  // ranks follow from the page
    Paging paging;
    paging.page = form.Page();
    paging.pageSize = form.OptionalInteger("page_size", 1, 100, 10);
    const std::int64_t since =
        PeriodStart(filter, ctx.clock.Now(), ctx.config.timezoneOffsetMinutes);
    // Shared by the three queries below so that the total, the page and the caller's rank come
    // from the same ordering. user_id breaks ties, so two players with equal winnings get
    // different ranks and keep their places between pages. ?1 is the start of the period in all
    // three.
    const std::string ranked =
        "WITH totals AS (SELECT user_id, SUM(d_winning) AS won FROM ledger "
        "WHERE kind = 'PRIZE' AND created_at >= ?1 GROUP BY user_id), "
        "ranked AS (SELECT user_id, won, ROW_NUMBER() OVER (ORDER BY won DESC, user_id) AS rank "
        "FROM totals) ";
    Transaction tx(ctx.db);
    Database& db = tx.Db();
    Statement& count = db.Prepare(ranked + "SELECT COUNT(*) FROM ranked");
    count.Bind(since);
    paging.total = count.Step() ? count.Int(0) : 0;
    count.Reset();

    // Ranks are numbered before LIMIT cuts the page, so later pages continue the count. The race
    // count reuses ?1 and covers the same period as the winnings.
    Statement& rows = db.Prepare(
        ranked +
        "SELECT r.rank, r.user_id, r.won, u.fullname, u.player_name, u.profile_pic, "
        "(SELECT COUNT(*) FROM race_players p JOIN races x ON x.id = p.race_id WHERE "
        "p.user_id = r.user_id AND x.state = 'COMPLETED' AND x.settled_at >= ?1) "
        "FROM ranked r JOIN users u ON u.id = r.user_id ORDER BY r.rank LIMIT ?2 OFFSET ?3");
    rows.Bind(since, paging.pageSize, paging.Skip());
    nlohmann::json board = nlohmann::json::array();
    while (rows.Step()) {
        board.push_back({{"rank", rows.Int(0)},
                         {"user_id", rows.Int(1)},
                         {"total_winning_balance", Money::WholeRupees(rows.Int(2))},
                         {"fullname", rows.Text(3)},
                         {"player_name", rows.Text(4)},
                         {"profile_pic", rows.Text(5)},
                         {"total_race_count", rows.Int(6)}});
    }
    // Looked up separately because the caller may not be on the requested page.
    Statement& mine = db.Prepare(ranked + "SELECT rank, won FROM ranked WHERE user_id = ?2");
    mine.Bind(since, caller.userId);
    const bool isRanked = mine.Step();
    // Columns are readable only while the statement is on its row, so this must come before the
    // Reset. A caller without prizes in the period gets rank 0, which no ranked player has.
    nlohmann::json myData{
        {"user_id", caller.userId},
        {"rank", isRanked ? mine.Int(0) : 0},
        {"total_winning_balance", isRanked ? Money::WholeRupees(mine.Int(1)) : 0}};
    mine.Reset();
    const PlayerRecord::RaceCounts races = PlayerRecord::CountRaces(tx, caller.userId, since);
    nlohmann::json data{
        {"races", {{"total", races.total}, {"win", races.win}, {"lose", races.lose}}},
        {"my_data", myData},
        {"leaderboard", board}};
    paging.WriteTo(data);
    tx.Commit();
    return ApiReply::Ok("Leaderboard", data);
}

ApiReply LeaderboardService::Winners(const ApiRequest& form) {
    const std::string filter = RequireFilter(form);
    // Read once, so the period and the date in the reply come from the same moment.
    const std::int64_t now = ctx.clock.Now();
    const std::int64_t since = PeriodStart(filter, now, ctx.config.timezoneOffsetMinutes);
    Transaction tx(ctx.db);
    // Ranks players by milestone and referral bonuses within the period, while the race count
    // covers completed races of all time. The outer ORDER BY repeats the window's order so that
    // LIMIT keeps the best ranks.
    Statement& rows = tx.Db().Prepare(
        "WITH totals AS (SELECT user_id, SUM(d_bonus) AS bonus FROM ledger "
        "WHERE kind IN ('MILESTONE', 'REFERRAL') AND created_at >= ?1 GROUP BY user_id) "
        "SELECT ROW_NUMBER() OVER (ORDER BY t.bonus DESC, t.user_id), t.user_id, t.bonus, "
        "u.fullname, u.player_name, u.profile_pic, (SELECT COUNT(*) FROM race_players p JOIN "
        "races x ON x.id = p.race_id WHERE p.user_id = t.user_id AND x.state = 'COMPLETED') "
        "FROM totals t JOIN users u ON u.id = t.user_id ORDER BY t.bonus DESC, t.user_id LIMIT ?2");
    rows.Bind(since, BONUS_LEADERBOARD_SIZE);
    nlohmann::json records = nlohmann::json::array();
    while (rows.Step()) {
        records.push_back({{"rank", rows.Int(0)},
                           {"user_id", rows.Int(1)},
                           {"bonus_amount", Money::WholeRupees(rows.Int(2))},
                           {"fullname", rows.Text(3)},
                           {"player_name", rows.Text(4)},
                           {"profile_pic", rows.Text(5)},
                           {"total_race_count", rows.Int(6)}});
    }
    tx.Commit();
    std::int64_t y = 0;
    unsigned m = 0, d = 0;
    // The date is the local one: at 19:00 UTC with an offset of 330 minutes it is already the next
    // day.
    CivilFromDays(FloorDiv(now + ctx.config.timezoneOffsetMinutes * 60LL, DAY), y, m, d);
    char date[16];
    std::snprintf(date, sizeof date, "%04lld-%02u-%02u", static_cast<long long>(y), m, d);
    return ApiReply::Ok("Bonus leaderboard",
                        {{"date", date}, {"filter", filter}, {"records", records}});
}

ApiReply LeaderboardService::Milestones() {
    // The texts come from the settings and the amounts from the table; a text missing from the
    // settings is sent as an empty string.
    const nlohmann::json& bonus = ctx.config.bonus;
    Transaction tx(ctx.db);
    Statement& rows =
        tx.Db().Prepare("SELECT games_counter, bonus_paise FROM milestones ORDER BY games_counter");
    nlohmann::json milestones = nlohmann::json::array();
    while (rows.Step()) {
        milestones.push_back(
            {{"games_counter", rows.Int(0)}, {"bonus", Money::Rupees(rows.Int(1))}});
    }
    tx.Commit();
    return ApiReply::Ok("Bonus milestones", {{"top_tagline", bonus.value("topTagline", "")},
                                             {"list_note", bonus.value("listNote", "")},
                                             {"bottom_tagline", bonus.value("bottomTagline", "")},
                                             {"bonus_milestones", milestones}});
}

ApiReply LeaderboardService::ReferralHistory(const ApiRequest& form, const Caller& caller) {
    Paging paging;
    paging.page = form.Page();
    paging.pageSize = ctx.config.historyPageSize;
    Transaction tx(ctx.db);
    Database& db = tx.Db();
    // The count and sum cover the caller's whole history, not just the page. SUM over no rows is
    // NULL, which COALESCE turns into 0.
    Statement& totals = db.Prepare(
        "SELECT COUNT(*), COALESCE(SUM(d_bonus), 0) FROM ledger WHERE user_id = ?1 AND kind = "
        "'REFERRAL'");
    totals.Bind(caller.userId);
    std::int64_t totalBonus = 0;
    if (totals.Step()) {
        paging.total = totals.Int(0);
        totalBonus = totals.Int(1);
    }
    totals.Reset();
    // The referred player is the last part of the reference: race:<race>:from:<player>.
    Statement& rows = db.Prepare(
        "SELECT l.id, l.d_bonus, l.created_at, u.id, u.player_name FROM ledger l "
        "JOIN users u ON u.id = CAST(substr(l.ref, instr(l.ref, ':from:') + 6) AS INTEGER) "
        "WHERE l.user_id = ?1 AND l.kind = 'REFERRAL' ORDER BY l.id DESC LIMIT ?2 OFFSET ?3");
    // In the join above, a reference of race:12:from:345 has ':from:' at position 8, so the text
    // from 8 + 6 = 14 on is 345, cast to an integer to match the user id.
    rows.Bind(caller.userId, paging.pageSize, paging.Skip());
    nlohmann::json records = nlohmann::json::array();
    while (rows.Step()) {
        records.push_back({{"wallet_history_id", rows.Int(0)},
                           {"amount", Money::WholeRupees(rows.Int(1))},
                           {"created_at", rows.Int(2)},
                           {"player_id", rows.Int(3)},
                           {"player_name", rows.Text(4)}});
    }
    nlohmann::json data{{"total_referee_game_bonus", Money::WholeRupees(totalBonus)},
                        {"records", records}};
    paging.WriteTo(data);
    tx.Commit();
    return ApiReply::Ok("Referral bonus history", data);
}

}  // namespace KorvaneServer
