// The ledger invariant after a seeded random mix of payments, races, withdrawals and decisions.
#include "server/admin/AdminCommand.h"
#include "server/core/Money.h"
#include "tests/server/ServerFixture.h"

#include <random>
#include <sstream>

namespace KorvaneServer::Testing {
namespace {

// Drives one server through 500 steps drawn from a seeded generator, then compares balances,
// ledger and source tables. Each step is a payment, a race, a withdrawal or a decision, and goes
// through the API, the development endpoints or the operator command. Refused steps belong to the
// mix, so most replies are left unchecked and the closing sums decide. The equalities should hold
// for any run, but the closing checks for counts above zero need one that reaches those cases.
class ServerLedgerRandom : public ServerFixture {
protected:
    void SetUp() override {
        // Lowers the minimum to 10 rupees, the smallest amount Withdraw draws, so that a request
        // there succeeds or fails by the winnings alone.
        settings = {{"appConfiguration", {{"MIN_AMOUNT_FOR_WITHDRAWAL_MONEY_REQUEST", 10}}}};
        ServerFixture::SetUp();
        for (int i = 0; i < 4; ++i)
            players.push_back(NewPlayer());
    }

    // Gives 0 to below - 1, so below must be at least 1. Each call moves the generator on: an
    // added or reordered call changes the rest of the run.
    int Pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); }
    const ApiClient::Player& AnyPlayer() { return players[Pick(static_cast<int>(players.size()))]; }

    // An order completed with a random outcome, reported by the webhook, the client or both.
    void Pay() {
        const ApiClient::Player& player = AnyPlayer();
        const ApiClient::Reply token = Api().After("create_payment_token", player.authKey,
                                                   {{"amount", std::to_string(10 + Pick(200))}});
        ASSERT_EQ(token.Status(), 1);
        // SUCCESS stands twice, so half of the payments bring money in and a quarter each fail or
        // are cancelled.
        const char* outcomes[] = {"SUCCESS", "SUCCESS", "FAILED", "CANCELLED"};
        const int route = Pick(3);  // 0 webhook, 1 client, 2 both
        const ApiClient::Reply done = Api().Post(
            "/gateway/checkout", {{"order_id", token.Data().value("transaction_order_id", "")},
                                  {"token", token.Data().value("transaction_token", "")},
                                  {"outcome", outcomes[Pick(4)]},
                                  {"notify", route == 1 ? "0" : "1"}});
        ASSERT_EQ(done.Status(), 1);
        // On route 2 the webhook and the client both report the same order, and the deposit check
        // at the end shows whether it was credited only once.
        if (route == 0) return;
        ApiClient::Form report;
        for (auto& [key, value] : done.Data().items())
            report[key] = value.get<std::string>();
        if (Pick(4) == 0) report["orderAmount"] = "9999.00";  // altered: refused
        Api().After("update_payment_status", player.authKey, report);
    }

    void Race() {
        const int a = Pick(4);
        // The offset of 1 to 3 keeps b different from a: with a = 3 and a draw of 2, (3 + 1 + 2) %
        // 4 = 2.
        const int b = (a + 1 + Pick(3)) % 4;
        const int bettingId = 2 + Pick(2);  // 10 or 50 rupees
        const std::int64_t entry = bettingId == 2 ? 1000 : 5000;
        // Without this check the run would start races that one of the players cannot pay for.
        if (UsablePaise(players[a]) < entry || UsablePaise(players[b]) < entry) return;
        // Two pairs of reports agree on a winner and two contradict each other, so unclear results
        // are in the mix as well.
        const char* reports[][2] = {{"Y", "N"}, {"N", "Y"}, {"Y", "Y"}, {"N", "N"}};
        const int r = Pick(4);
        PlayRace(players[a], players[b], bettingId, reports[r][0], reports[r][1]);
    }

    void Withdraw() {
        const ApiClient::Player& player = AnyPlayer();
        const std::int64_t winnings = WinningPaise(player);
        // The range reaches past small winnings and stays below large ones. With 3000 paise won it
        // is 1000 to 4499, so both outcomes occur; with 0 each request is too high, and with 10000
        // the top is 7999.
        const std::int64_t paise = 1000 + Pick(static_cast<int>(winnings / 2 + 2000));
        const ApiClient::Reply reply = Api().After("add_withdrawal_request", player.authKey,
                                                   {{"amount", Money::RupeesText(paise)},
                                                    {"transaction_payment_mode", "UPI"},
                                                    {"upi_id", "pay@okaxis"}});
        // The comparison runs both ways: a request within the winnings must succeed, the exact
        // amount included, and deposits must not help a larger one.
        EXPECT_EQ(reply.Status() == 1, paise <= winnings) << reply.body.dump();
    }

    // A decision on any withdrawal so far, pending or not, by the operator or the dev endpoint.
    void Decide() {
        const std::int64_t count = QueryInt(DbPath(), "SELECT COUNT(*) FROM withdrawals");
        if (count == 0) return;
        // Relies on withdrawal ids running from 1 to the count without gaps.
        const std::string id = std::to_string(1 + Pick(static_cast<int>(count)));
        const bool approve = Pick(2) == 0;
        if (Pick(2) == 0) {
            Api().Post("/dev/withdrawals/" + id + (approve ? "/approve" : "/reject"), {});
            return;
        }
        std::ostringstream out, err;
        std::vector<std::string> args{"--db", DbPath(), approve ? "approve" : "reject", id};
        if (!approve) args.insert(args.end(), {"--reason", "random run"});
        // Works on the database file from the test's own process while the server has it open. The
        // result is ignored, since the request may already be decided.
        AdminCommand::Run(args, out, err);
    }

    std::int64_t Sum(const std::string& sql) { return QueryInt(DbPath(), sql); }

    std::mt19937 random{20270102};
    std::vector<ApiClient::Player> players;
};

TEST_F(ServerLedgerRandom, BalancesEqualTheLedgerAfterFiveHundredOperations) {
    // An ASSERT that fails inside Pay returns only from Pay, so the loop has to ask for the
    // failure itself.
    for (int i = 0; i < 500 && !HasFatalFailure(); ++i) {
        switch (Pick(4)) {
            case 0:
                Pay();
                break;
            case 1:
                Race();
                break;
            case 2:
                Withdraw();
                break;
            default:
                Decide();
                break;
        }
    }
    for (const ApiClient::Player& player : players)
        ExpectLedgerConsistent(player);
    // Each bucket's movements match the records they come from.
    EXPECT_EQ(Sum("SELECT COALESCE(SUM(d_deposit), 0) FROM ledger WHERE kind = 'DEPOSIT'"),
              Sum("SELECT COALESCE(SUM(amount_paise), 0) FROM orders WHERE state = 'SUCCESS'"));
    // The money leaves the winnings when the request is made, so withdrawals in every state count
    // here.
    EXPECT_EQ(Sum("SELECT COALESCE(SUM(d_winning), 0) FROM ledger WHERE kind = 'WITHDRAWAL'"),
              -Sum("SELECT COALESCE(SUM(amount_paise), 0) FROM withdrawals"));
    // A rejection adds a row of its own instead of removing the first: 50 rupees requested and
    // rejected stand as -5000 and +5000.
    EXPECT_EQ(
        Sum("SELECT COALESCE(SUM(d_winning), 0) FROM ledger WHERE kind = 'WITHDRAWAL_REFUND'"),
        Sum("SELECT COALESCE(SUM(amount_paise), 0) FROM withdrawals WHERE state = 'REJECTED'"));
    // Equal sums could hide a wrong split; the count demands one refund for each rejection, even
    // if it was decided again later.
    EXPECT_EQ(Sum("SELECT COUNT(*) FROM ledger WHERE kind = 'WITHDRAWAL_REFUND'"),
              Sum("SELECT COUNT(*) FROM withdrawals WHERE state = 'REJECTED'"));
    // The run reached every kind of step.
    EXPECT_GT(Sum("SELECT COUNT(*) FROM withdrawals WHERE state = 'REJECTED'"), 0);
    // Without such lower bounds the equalities above could hold as 0 = 0.
    EXPECT_GT(Sum("SELECT COUNT(*) FROM withdrawals WHERE state = 'APPROVED'"), 0);
    EXPECT_GT(Sum("SELECT COUNT(*) FROM orders WHERE state = 'FAILED'"), 0);
    EXPECT_GT(Sum("SELECT COUNT(*) FROM ledger WHERE kind = 'PRIZE'"), 0);
}

}  // namespace
}  // namespace KorvaneServer::Testing
