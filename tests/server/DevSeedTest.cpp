// The development seed: players and races behind every board, the ledger equal to the balances.
#include "server/Server.h"
#include "server/testing/ApiClient.h"
#include "tests/server/LedgerTotals.h"
#include "tests/server/TempFolder.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>

namespace KorvaneServer::Testing {
namespace {

// Starts a real server with the development seed switched on and checks the seeded data from two
// sides: through the endpoints, as a newly signed-up player, and by SQL on the database file.
// Start must run before Board, because it creates the server, the client and the login key that
// Board sends. The expected race counts use the same constants as the seed options, so the two
// change together.
constexpr std::int64_t PLAYERS = 150;
constexpr std::int64_t RACES = 2500;

class DevSeedTest : public ::testing::Test {
protected:
    void SetUp() override { spdlog::set_level(spdlog::level::warn); }

    /// A seeded server over `folder`'s database and a new player's login key on it.
    void Start(const TempFolder& folder, std::uint64_t seed = 7) {
        // The client goes before the server, so no open keep-alive connection holds up the
        // shutdown. On a second call this also closes the old server before a new one opens the
        // same database.
        api.reset();
        server.reset();
        ServerOptions options;
        options.dev = true;
        // Port 0 asks the system for a free port; the number actually taken comes back from
        // Start() below.
        options.port = 0;
        options.dbPath = folder.Path() + "/server.db";
        options.certPath = folder.CertPath();
        options.keyPath = folder.KeyPath();
        options.seedPlayers = PLAYERS;
        options.seedRaces = RACES;
        options.seedRandom = seed;
        server = std::make_unique<Server>(options);
        api = std::make_unique<ApiClient>(server->Start(), folder.CertPath());
        // The counter runs on across calls, so a restart over the same database signs up a new
        // account: 9100000001 and viewer1 first, then 9100000002 and viewer2.
        ++signups;
        key =
            api->SignUp(std::to_string(9100000000LL + signups), "viewer" + std::to_string(signups))
                .authKey;
    }

    nlohmann::json Board(const std::string& endpoint, const std::string& filter) {
        const ApiClient::Reply reply =
            api->After(endpoint, key, {{"filter", filter}, {"page_size", "100"}});
        EXPECT_EQ(reply.Status(), 1) << reply.body.dump();
        return reply.Data().at(endpoint == "get_winners" ? "records" : "leaderboard");
    }

    std::unique_ptr<Server> server;
    std::unique_ptr<ApiClient> api;
    std::string key;
    int signups = 0;
};

TEST_F(DevSeedTest, EveryPeriodOfBothBoardsHasRankedRowsAndTheLedgerMatchesTheBalances) {
    TempFolder folder;
    Start(folder);
    const std::string db = folder.Path() + "/server.db";
    for (const char* endpoint : {"get_leaderboards", "get_winners"}) {
        for (const char* filter : {"DAILY", "WEEKLY", "MONTHLY", "TOP_WINNING"}) {
            const nlohmann::json rows = Board(endpoint, filter);
            ASSERT_FALSE(rows.empty()) << endpoint << " " << filter;
            // Tied players share a rank, so a rank may repeat but must not fall from one row to
            // the next.
            std::int64_t previous = 0;
            for (const nlohmann::json& row : rows) {
                EXPECT_GE(row.value("rank", 0), previous) << endpoint << " " << filter;
                EXPECT_FALSE(row.value("player_name", "").empty());
                previous = row.value("rank", 0);
            }
            EXPECT_EQ(rows[0].value("rank", 0), 1);
        }
    }
    for (const char* filter : {"DAILY", "WEEKLY", "MONTHLY", "TOP_WINNING"}) {
        const ApiClient::Reply reply = api->After("get_leaderboards", key, {{"filter", filter}});
        // Limits the count to the newest period stored for this filter, which has to be the one
        // the endpoint reports on.
        const std::string current =
            std::string("board = 'WIN' AND period = '") + filter + "' AND start = (SELECT " +
            "MAX(start) FROM board_totals WHERE board = 'WIN' AND period = '" + filter + "')";
        EXPECT_EQ(reply.Data().value("total_records", -1),
                  QueryInt(db, "SELECT COUNT(*) FROM board_totals WHERE amount > 0 AND " + current))
            << filter;
    }
    EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM races WHERE state = 'COMPLETED'"), RACES);
    // Counts users with any bucket that differs from its ledger sum. COALESCE gives 0 for a user
    // without ledger rows; a comparison with NULL would silently skip that user.
    EXPECT_EQ(QueryInt(db,
                       "SELECT COUNT(*) FROM users u WHERE deposit_paise <> (SELECT "
                       "COALESCE(SUM(d_deposit), 0) FROM ledger WHERE user_id = u.id) OR "
                       "winning_paise <> (SELECT COALESCE(SUM(d_winning), 0) FROM ledger "
                       "WHERE user_id = u.id) OR bonus_paise <> (SELECT "
                       "COALESCE(SUM(d_bonus), 0) FROM ledger WHERE user_id = u.id)"),
              0);
    EXPECT_GT(QueryInt(db, "SELECT COUNT(*) FROM ledger WHERE kind = 'REFERRAL'"), 0);
    EXPECT_GT(QueryInt(db, "SELECT COUNT(*) FROM ledger WHERE kind = 'MILESTONE'"), 0);
}

TEST_F(DevSeedTest, SeedsOnceAndTheSameSeedGivesTheSameBoard) {
    TempFolder first, second;
    Start(first);
    const nlohmann::json board = Board("get_leaderboards", "TOP_WINNING");
    Start(first);  // the same database again: nothing more is seeded
    EXPECT_EQ(QueryInt(first.Path() + "/server.db", "SELECT COUNT(*) FROM races"), RACES);
    Start(second);
    // Whole rows are compared although viewer1 asked the first time and viewer3 asks now, so the
    // rows must depend on the seed and not on the caller.
    EXPECT_EQ(Board("get_leaderboards", "TOP_WINNING"), board);
    TempFolder third;
    // Another seed must change the board, otherwise the equality above would prove nothing.
    Start(third, 8);
    EXPECT_NE(Board("get_leaderboards", "TOP_WINNING"), board);
}

}  // namespace
}  // namespace KorvaneServer::Testing
