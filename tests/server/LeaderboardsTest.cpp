// Leaderboards, bonus milestones and referral bonuses.
#include "server/leaderboards/LeaderboardService.h"
#include "tests/server/ServerFixture.h"

#include <ctime>

namespace KorvaneServer::Testing {
namespace {

// Plays races through the API and compares boards, milestones and referral bonuses with sums
// worked out by hand. PlayRace takes both players' reports, Y for a win and N for a loss. Most
// figures follow from one pattern: in a race with betting amount 2 each player pays 1000 paise and
// the winner gets 1800. The database holds paise while the replies speak of rupees, so the same
// prize appears as 1800 in SQL and as 18 in a reply.
class ServerLeaderboards : public ServerFixture {
protected:
    void SetUp() override {
        // Milestones at 1 and 2 paid races, seeded into the empty table.
        settings = {{"bonus",
                     {{"milestones",
                       {{{"gamesCounter", 1}, {"bonusPaise", 500}},
                        {{"gamesCounter", 2}, {"bonusPaise", 700}}}}}},
                    {"referralBonusPaise", 150}};
        // The settings must be filled in before this call, because the base class starts the
        // server with them.
        ServerFixture::SetUp();
    }
};

TEST_F(ServerLeaderboards, RanksByPrizesWithPagingAndTheCallersRow) {
    std::vector<ApiClient::Player> players;
    for (int i = 0; i < 4; ++i) {
        players.push_back(NewPlayer());
        Api().Deposit(players.back(), "500");
    }
    // Player 2 wins twice, player 0 once, players 1 and 3 never.
    PlayRace(players[2], players[1], 2, "Y", "N");
    PlayRace(players[2], players[3], 2, "Y", "N");
    PlayRace(players[0], players[1], 2, "Y", "N");
    // Player 1, who has won nothing, asks for a page with a single row, so the reply has to tell
    // the page, the whole board and the caller apart.
    const ApiClient::Reply first =
        Api().After("get_leaderboards", players[1].authKey,
                    {{"filter", "DAILY"}, {"prev_rank", "0"}, {"page", "1"}, {"page_size", "1"}});
    ASSERT_EQ(first.Status(), 1);
    const nlohmann::json& data = first.Data();
    // Only players 2 and 0 have prizes. Two records at one per page make two pages, so page 1 must
    // announce more.
    EXPECT_EQ(data.value("total_records", 0), 2);
    EXPECT_EQ(data.value("max_page_num", 0), 2);
    EXPECT_EQ(data.value("is_have_more_records", ""), "Y");
    ASSERT_EQ(data.at("leaderboard").size(), 1u);
    EXPECT_EQ(data.at("leaderboard")[0].value("user_id", 0), players[2].userId);
    // Two prizes of 18 rupees each.
    EXPECT_EQ(data.at("leaderboard")[0].value("total_winning_balance", 0), 36);
    EXPECT_EQ(data.at("leaderboard")[0].value("total_race_count", 0), 2);
    // Rank 0 marks a caller without winnings. The two defeats, against players 2 and 0, are
    // counted all the same.
    EXPECT_EQ(data.at("my_data").value("rank", -1), 0);
    EXPECT_EQ(data.at("races").value("lose", -1), 2);

    const ApiClient::Reply second =
        Api().After("get_leaderboards", players[0].authKey,
                    {{"filter", "TOP_WINNING"}, {"page", "2"}, {"page_size", "1"}});
    ASSERT_EQ(second.Data().at("leaderboard").size(), 1u);
    EXPECT_EQ(second.Data().at("leaderboard")[0].value("rank", 0), 2);
    // The rank comes from the whole board: player 0 is the only row on this page and still second.
    EXPECT_EQ(second.Data().at("my_data").value("rank", 0), 2);
    EXPECT_EQ(second.Data().at("my_data").value("total_winning_balance", 0), 18);

    // Eight days is more than a week, so the prizes fall outside the current week whatever weekday
    // the test runs on.
    Advance(8 * 86400);
    const ApiClient::Reply later =
        Api().After("get_leaderboards", players[0].authKey, {{"filter", "WEEKLY"}});
    EXPECT_EQ(later.Data().value("total_records", -1), 0);
}

TEST_F(ServerLeaderboards, MilestonesAreCreditedOnceWhenReached) {
    const ApiClient::Player a = NewPlayer();
    const ApiClient::Player b = NewPlayer();
    Api().Deposit(a, "100");
    Api().Deposit(b, "100");
    PlayRace(a, b, 1, "Y", "N");  // a free race counts for nothing
    // Had the free race counted, the first milestone would have added 500 paise here.
    EXPECT_EQ(UsablePaise(a), 10000);
    PlayRace(a, b, 2, "Y", "N");
    // The entry takes 1000 and the milestone for the first paid race gives 500, which leaves 9500.
    // The loser gets it too, so milestones count races played, not races won.
    EXPECT_EQ(UsablePaise(b), 10000 - 1000 + 500);
    // In these two races b's bonus bucket goes from 500 to 0 with the second entry, up to 700 with
    // the second milestone, and back to 0 with the third entry, which is the 0 queried below.
    PlayRace(a, b, 2, "N", "Y");
    PlayRace(a, b, 2, "N", "Y");
    // Two players pass two milestones once each, which makes 4. The third paid race would show up
    // here if a milestone were credited again.
    EXPECT_EQ(QueryInt(DbPath(), "SELECT COUNT(*) FROM ledger WHERE kind = 'MILESTONE'"), 4);
    // Bonus money pays entries first.
    EXPECT_EQ(
        QueryInt(DbPath(), "SELECT bonus_paise FROM users WHERE id = " + std::to_string(b.userId)),
        0);
    const ApiClient::Reply milestones = Api().After("get_bonus_milestones", a.authKey);
    ASSERT_EQ(milestones.Data().at("bonus_milestones").size(), 2u);
    EXPECT_EQ(milestones.Data().at("bonus_milestones")[1].value("bonus", 0.0), 7.0);
    const ApiClient::Reply winners = Api().After("get_winners", a.authKey, {{"filter", "MONTHLY"}});
    ASSERT_EQ(winners.Data().at("records").size(), 2u);
    // 500 + 700 = 1200 paise, shown as 12 rupees.
    EXPECT_EQ(winners.Data().at("records")[0].value("bonus_amount", 0), 12);
    ExpectLedgerConsistent(a);
    ExpectLedgerConsistent(b);
}

TEST_F(ServerLeaderboards, ReferrersEarnFromEachPaidRaceOfTheirReferrals) {
    const ApiClient::Player referrer = NewPlayer();
    const std::string code =
        Api().After("get_profile", referrer.authKey).Data().value("referral_code", "");
    const ApiClient::Player referred = NewPlayer(code);
    const ApiClient::Player other = NewPlayer();
    Api().Deposit(referred, "100");
    Api().Deposit(other, "100");
    // The referral loses this race and wins the last one; the referrer earns 150 paise from both.
    PlayRace(referred, other, 2, "N", "Y");
    PlayRace(referred, other, 2, "Y", "Y");  // disputed: nothing earned
    PlayRace(referred, other, 2, "Y", "N");
    const ApiClient::Reply history =
        Api().After("get_referee_game_bonus_history", referrer.authKey, {{"page", "1"}});
    ASSERT_EQ(history.Status(), 1);
    ASSERT_EQ(history.Data().at("records").size(), 2u);
    EXPECT_EQ(history.Data().at("records")[0].value("player_id", 0), referred.userId);
    EXPECT_EQ(history.Data().at("records")[0].value("amount", 0), 1);
    // One bonus of 150 paise reads as 1 in whole rupees, but the total comes from the summed
    // paise: 300 gives 3, not 1 + 1.
    EXPECT_EQ(history.Data().value("total_referee_game_bonus", 0), 3);
    EXPECT_EQ(UsablePaise(referrer), 300);
}

TEST_F(ServerLeaderboards, EqualWinningsShareARankOnEveryPage) {
    std::vector<ApiClient::Player> players;
    for (int i = 0; i < 4; ++i) {
        players.push_back(NewPlayer());
        Api().Deposit(players.back(), "500");
    }
    // Player 3 wins twice; players 0, 1 and 2 once each: ranks 1, 2, 2, 2.
    PlayRace(players[3], players[0], 2, "Y", "N");
    PlayRace(players[3], players[0], 2, "Y", "N");
    PlayRace(players[0], players[1], 2, "Y", "N");
    PlayRace(players[1], players[2], 2, "Y", "N");
    PlayRace(players[2], players[0], 2, "Y", "N");
    std::vector<std::int64_t> ranks, users;
    for (const char* page : {"1", "2", "3", "4"}) {
        // One row per page exposes a rank counted within the page, which would be 1 every time.
        const ApiClient::Reply reply =
            Api().After("get_leaderboards", players[2].authKey,
                        {{"filter", "WEEKLY"}, {"page", page}, {"page_size", "1"}});
        ASSERT_EQ(reply.Data().at("leaderboard").size(), 1u) << page;
        ranks.push_back(reply.Data().at("leaderboard")[0].value("rank", 0));
        users.push_back(reply.Data().at("leaderboard")[0].value("user_id", 0));
        // Player 2 comes last in the order but shares rank 2, and this row must not change with
        // the page asked for.
        EXPECT_EQ(reply.Data().at("my_data").value("rank", 0), 2);
    }
    EXPECT_EQ(ranks, (std::vector<std::int64_t>{1, 2, 2, 2}));
    // Inside a tie the order is by user id, so pages never repeat or skip a player.
    EXPECT_EQ(users, (std::vector<std::int64_t>{players[3].userId, players[0].userId,
                                                players[1].userId, players[2].userId}));
    const ApiClient::Reply whole =
        Api().After("get_leaderboards", players[3].authKey, {{"filter", "TOP_WINNING"}});
    ASSERT_EQ(whole.Data().at("leaderboard").size(), 4u);
    EXPECT_EQ(whole.Data().at("leaderboard")[3].value("rank", 0), 2);
}

TEST_F(ServerLeaderboards, PeriodsBeginAtMidnightOfTheConfiguredZone) {
    // The race and the queries at about 05:00 UTC, hours from midnight in each zone tried (UTC
    // 10:00, 18:30 and 00:00), so a run near one of them cannot see the day change under it. A
    // restart starts its clock afresh, so the shift is applied again after each.
    const std::int64_t secondsOfDay = static_cast<std::int64_t>(std::time(nullptr)) % 86400;
    // Seconds forward to the next 05:00 UTC, never negative. At 20:00 the sum is 18000 - 72000 +
    // 86400 = 32400, nine hours. At 03:00 it is 93600, which the modulo cuts to 7200, two hours.
    const std::int64_t shift = (5 * 3600 - secondsOfDay + 86400) % 86400;
    Advance(shift);
    const ApiClient::Player a = NewPlayer();
    const ApiClient::Player b = NewPlayer();
    Api().Deposit(a, "100");
    Api().Deposit(b, "100");
    PlayRace(a, b, 2, "Y", "N");
    // Taken from the database because the server's clock is shifted against the clock of the test.
    const std::int64_t settled = QueryInt(DbPath(), "SELECT MAX(settled_at) FROM races");
    // Offsets from UTC in minutes. At 05:00 UTC it is 19:00 on the day before at -600, and 10:30
    // at 330, so the same race can belong to different days.
    for (const int zone : {-600, 330, 0}) {
        Restart({{"timezoneOffsetMinutes", zone}});
        Advance(shift);
        const std::int64_t day = LeaderboardService::PeriodStart("DAILY", settled, zone);
        // The prize must now be filed under the day start of the new zone, though it was won
        // before this restart.
        EXPECT_EQ(QueryInt(DbPath(),
                           "SELECT amount FROM board_totals WHERE board = 'WIN' AND "
                           "period = 'DAILY' AND start = " +
                               std::to_string(day)),
                  1800)
            << zone;
        // Exactly one row: a total left under the day start of an earlier zone would count the
        // prize twice.
        EXPECT_EQ(
            QueryInt(DbPath(),
                     "SELECT COUNT(*) FROM board_totals WHERE board = 'WIN' AND period = 'DAILY'"),
            1)
            << zone;
        const ApiClient::Reply reply =
            Api().After("get_leaderboards", b.authKey, {{"filter", "DAILY"}});
        ASSERT_EQ(reply.Data().at("leaderboard").size(), 1u) << zone;
        EXPECT_EQ(reply.Data().at("leaderboard")[0].value("user_id", 0), a.userId);
        EXPECT_EQ(reply.Data().value("total_records", 0), 1) << zone;
    }
    // A prize after the restarts is added by the trigger of the last zone.
    PlayRace(a, b, 2, "Y", "N");
    // 1800 + 1800: the restarts neither lost nor doubled the first prize.
    EXPECT_EQ(QueryInt(DbPath(),
                       "SELECT amount FROM board_totals WHERE board = 'WIN' AND "
                       "period = 'TOP_WINNING'"),
              3600);
}

}  // namespace
}  // namespace KorvaneServer::Testing
