/*
 * Answers the leaderboard, bonus winners, milestone and referral history requests. A ranking
 * request checks its filter, turns the current time into the start of the period in the configured
 * zone, and uses board, filter and start together as the key into the running totals that
 * BoardTotals keeps. That start must therefore equal, to the second, the one its SQL stored. Each
 * handler reads inside one transaction, and ranks are worked out from the exact amounts once the
 * rows are fetched.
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
#include "server/leaderboards/BoardTotals.h"

#include <cstdio>

namespace KorvaneServer {
namespace {

constexpr std::int64_t DAY = 86400;  ///< seconds
constexpr int BONUS_LEADERBOARD_SIZE = 50;

// Days since 1970-01-01 of a civil date, and back (H. Hinnant's algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day comes last and January and February belong to
    // the year before. 1970-01-01 becomes day 306 of year 369 in era 4, and 4 * 146097 + 135080 -
    // 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The first part is the days before the month, with March as 0: April gives (153 + 2) / 5 = 31
    // and May (306 + 2) / 5 = 61. The -3 wraps in unsigned arithmetic and the sum wraps back.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. On the last day of an era, 146096 - 100 + 4
    // - 1 = 145999 gives year 399; without the final term it would be 400, one past the era.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

// Rounds down where C++ division rounds towards zero, so one second before 1970 is day -1: -1 /
// 86400 is 0, less 1 for the remainder and the differing signs.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

std::string RequireFilter(const ApiRequest& form) {
    const std::string filter = form.Text("filter", 16);
    // PeriodStart treats an unknown filter as the all-time period, so it has to be refused here.
    if (!Validation::IsLeaderboardFilter(filter)) throw InputError("Unknown leaderboard filter");
    return filter;
}

}  // namespace

// Works in local days and shifts back to UTC at the end. With now = 1700000000 and an offset of
// 330 minutes the local day is 19676, so DAILY starts at 19676 * 86400 - 19800 = 1699986600. For
// WEEKLY, (19676 + 3) % 7 = 2 steps back to Monday, day 19674. A change here needs the same change
// in the SQL of BoardTotals, or lookups by start find no rows.
std::int64_t LeaderboardService::PeriodStart(const std::string& filter, std::int64_t now,
                                             int timezoneOffsetMinutes) {
    const std::int64_t offset = static_cast<std::int64_t>(timezoneOffsetMinutes) * 60;
    const std::int64_t day = FloorDiv(now + offset, DAY);
    std::int64_t startDay = 0;
    if (filter == "DAILY") {
        startDay = day;
    } else if (filter == "WEEKLY") {
        startDay = day - (day + 3) % 7;  // 1970-01-01 was a Thursday; weeks begin on Monday
    } else if (filter == "MONTHLY") {
        std::int64_t y = 0;
        unsigned m = 0, d = 0;
        CivilFromDays(day, y, m, d);
        startDay = DaysFromCivil(y, m, 1);
    } else {
        // TOP_WINNING has one endless period, and the SQL stores its rows under 0 as well.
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
    form.OptionalInteger("prev_rank", 0, INT32_MAX, 0);  // ranks follow from the page
    Paging paging;
    paging.page = form.Page();
    paging.pageSize = form.OptionalInteger("page_size", 1, 100, 10);
    const std::int64_t since =
        PeriodStart(filter, ctx.clock.Now(), ctx.config.timezoneOffsetMinutes);
    // One transaction, so the total, the page, the ranks and the caller's own figures describe the
    // same moment.
    Transaction tx(ctx.db);
    Database& db = tx.Db();
    const BoardPeriod period{BoardTotals::WIN, filter, since};
    paging.total = CountRanked(db, period);
    // Race counts of the period come from the race records, a few per row on one index.
    Statement& rows = db.Prepare(
        "SELECT t.user_id, t.amount, u.fullname, u.player_name, u.profile_pic, "
        "(SELECT COUNT(*) FROM race_players p CROSS JOIN races x ON x.id = p.race_id WHERE "
        "p.user_id = t.user_id AND x.state = 'COMPLETED' AND x.settled_at >= ?3) "
        "FROM board_totals t JOIN users u ON u.id = t.user_id WHERE t.board = ?1 AND "
        "t.period = ?2 AND t.start = ?3 AND t.amount > 0 ORDER BY t.amount DESC, t.user_id "
        "LIMIT ?4 OFFSET ?5");
    // The start serves twice, as the key of the period and as the lower limit for counted races.
    // Ties are ordered by user_id, so equal amounts keep a fixed order across pages. CROSS JOIN
    // makes SQLite go from the player's seats to the races, in that order.
    rows.Bind(period.board, period.filter, period.start, paging.pageSize, paging.Skip());
    nlohmann::json board = nlohmann::json::array();
    while (rows.Step()) {
        board.push_back({{"user_id", rows.Int(0)},
                         {"amount", rows.Int(1)},
                         {"total_winning_balance", Money::WholeRupees(rows.Int(1))},
                         {"fullname", rows.Text(2)},
                         {"player_name", rows.Text(3)},
                         {"profile_pic", rows.Text(4)},
                         {"total_race_count", rows.Int(5)}});
    }
    rows.Reset();
    AssignRanks(db, period, paging.Skip(), board);
    const std::optional<std::int64_t> own = OwnAmount(db, period, caller.userId);
    // The caller's rank does not depend on the requested page; rank 0 means no positive amount in
    // this period.
    nlohmann::json myData{{"user_id", caller.userId},
                          {"rank", own ? RankOf(db, period, *own) : 0},
                          {"total_winning_balance", own ? Money::WholeRupees(*own) : 0}};
    const PlayerRecord::RaceCounts races = PlayerRecord::CountRaces(tx, caller.userId, since);
    nlohmann::json data{
        {"races", {{"total", races.total}, {"win", races.win}, {"lose", races.lose}}},
        {"my_data", myData},
        {"leaderboard", board}};
    paging.WriteTo(data);
    tx.Commit();
    return ApiReply::Ok("Leaderboard", data);
}

// Ranks like Leaderboard but on the bonus board, cut at 50 rows without paging, and
// total_race_count covers completed races of all time rather than of the period.
ApiReply LeaderboardService::Winners(const ApiRequest& form) {
    const std::string filter = RequireFilter(form);
    const std::int64_t now = ctx.clock.Now();
    const std::int64_t since = PeriodStart(filter, now, ctx.config.timezoneOffsetMinutes);
    Transaction tx(ctx.db);
    Database& db = tx.Db();
    const BoardPeriod period{BoardTotals::BONUS, filter, since};
    Statement& rows = db.Prepare(
        "SELECT t.user_id, t.amount, u.fullname, u.player_name, u.profile_pic, "
        "(SELECT COUNT(*) FROM race_players p CROSS JOIN races x ON x.id = p.race_id WHERE "
        "p.user_id = t.user_id AND x.state = 'COMPLETED') "
        "FROM board_totals t JOIN users u ON u.id = t.user_id WHERE t.board = ?1 AND "
        "t.period = ?2 AND t.start = ?3 AND t.amount > 0 ORDER BY t.amount DESC, t.user_id "
        "LIMIT ?4");
    rows.Bind(period.board, period.filter, period.start, BONUS_LEADERBOARD_SIZE);
    nlohmann::json records = nlohmann::json::array();
    while (rows.Step()) {
        records.push_back({{"user_id", rows.Int(0)},
                           {"amount", rows.Int(1)},
                           {"bonus_amount", Money::WholeRupees(rows.Int(1))},
                           {"fullname", rows.Text(2)},
                           {"player_name", rows.Text(3)},
                           {"profile_pic", rows.Text(4)},
                           {"total_race_count", rows.Int(5)}});
    }
    rows.Reset();
    AssignRanks(db, period, 0, records);
    tx.Commit();
    std::int64_t y = 0;
    unsigned m = 0, d = 0;
    // The date is today's in the configured zone, whatever the filter, not the start of the
    // period.
    CivilFromDays(FloorDiv(now + ctx.config.timezoneOffsetMinutes * 60LL, DAY), y, m, d);
    char date[16];
    std::snprintf(date, sizeof date, "%04lld-%02u-%02u", static_cast<long long>(y), m, d);
    return ApiReply::Ok("Bonus leaderboard",
                        {{"date", date}, {"filter", filter}, {"records", records}});
}

// Reads the count that the triggers on board_totals maintain; a period in which nobody has scored
// has no row and counts as 0.
std::int64_t LeaderboardService::CountRanked(Database& db, const BoardPeriod& period) {
    Statement& count = db.Prepare(
        "SELECT players FROM board_counts WHERE board = ?1 AND period = ?2 AND start = ?3");
    count.Bind(period.board, period.filter, period.start);
    const std::int64_t total = count.Step() ? count.Int(0) : 0;
    count.Reset();
    return total;
}

// Counts only strictly larger amounts, so ties share a rank: among 500, 300, 300 and 100, the
// amount 300 ranks 2 and 100 ranks 4.
std::int64_t LeaderboardService::RankOf(Database& db, const BoardPeriod& period,
                                        std::int64_t amount) {
    Statement& above = db.Prepare(
        "SELECT COUNT(*) FROM board_totals WHERE board = ?1 AND period = ?2 AND start = ?3 AND "
        "amount > ?4");
    above.Bind(period.board, period.filter, period.start, amount);
    const std::int64_t rank = 1 + (above.Step() ? above.Int(0) : 0);
    above.Reset();
    return rank;
}

// Empty both without a row and with an amount of 0 or less, the same limit as the board query, so
// a player who cannot be listed gets no rank.
std::optional<std::int64_t> LeaderboardService::OwnAmount(Database& db, const BoardPeriod& period,
                                                          std::int64_t userId) {
    Statement& own = db.Prepare(
        "SELECT amount FROM board_totals WHERE board = ?1 AND period = ?2 AND start = ?3 AND "
        "user_id = ?4 AND amount > 0");
    own.Bind(period.board, period.filter, period.start, userId);
    std::optional<std::int64_t> amount;
    if (own.Step()) amount = own.Int(0);
    own.Reset();
    return amount;
}

// Rows must be sorted by falling amount and begin right after the first `skip` players. With skip
// 10, amounts 900, 900, 700 and 8 players above 900, the ranks are 9, 9 and 10 + 2 + 1 = 13.
void LeaderboardService::AssignRanks(Database& db, const BoardPeriod& period, std::int64_t skip,
                                     nlohmann::json& rows) {
    // Equal amounts share the rank of the first of them (1, 2, 2, 4), wherever a page cuts the
    // tie: the first row of a page counts the players above it.
    std::int64_t rank = 0;
    std::int64_t previous = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        nlohmann::json& row = rows[i];
        const std::int64_t amount = row.at("amount").get<std::int64_t>();
        if (i == 0)
            rank = RankOf(db, period, amount);
        else if (amount != previous)
            rank = skip + static_cast<std::int64_t>(i) + 1;
        previous = amount;
        // The exact amount was carried only for this comparison and does not belong in the reply.
        row.erase("amount");
        row["rank"] = rank;
    }
}

ApiReply LeaderboardService::Milestones() {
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

// The invited player is found through the ledger reference: in race:7:from:42, instr finds :from:
// at 7, and 7 + 6 = 13 is where 42 begins. Whatever writes REFERRAL rows must keep this form, as
// DevSeed does.
ApiReply LeaderboardService::ReferralHistory(const ApiRequest& form, const Caller& caller) {
    Paging paging;
    paging.page = form.Page();
    paging.pageSize = ctx.config.historyPageSize;
    Transaction tx(ctx.db);
    Database& db = tx.Db();
    // SUM over no rows is NULL, so COALESCE gives 0 to a caller without referral bonuses.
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
