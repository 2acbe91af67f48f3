// The ledger invariant after a long seeded sequence of deposits, entries, prizes, refunds and
// withdrawals: every user's ledger rows sum to the balances, no balance is negative, and the
// wallet history adds up to the usable balance.
#include "tests/server/ServerFixture.h"

#include <cmath>
#include <random>

namespace KorvaneServer::Testing {
namespace {

class ServerWallet : public ServerFixture {
protected:
    void SetUp() override {
        // Must be set before the base SetUp, which writes the settings to a file and starts the
        // server. The low withdrawal minimum and a bonus after three games let a short run reach
        // both.
        settings = {{"appConfiguration", {{"MIN_AMOUNT_FOR_WITHDRAWAL_MONEY_REQUEST", 1}}},
                    {"bonus", {{"milestones", {{{"gamesCounter", 3}, {"bonusPaise", 250}}}}}}};
        ServerFixture::SetUp();
    }

    // Credits minus debits over every page of the wallet history, in paise.
    std::int64_t HistorySum(const ApiClient::Player& player) {
        std::int64_t sum = 0;
        for (int page = 1;; ++page) {
            const ApiClient::Reply reply =
                Api().After("wallet_history", player.authKey, {{"page", std::to_string(page)}});
            for (const nlohmann::json& row : reply.Data().at("records")) {
                const std::string amount = row.value("amount", "");
                const auto paise =
                    static_cast<std::int64_t>(std::llround(std::stod(amount) * 100.0));
                // The sign leads the text and agrees with the kind of movement.
                EXPECT_EQ(amount.substr(0, 1),
                          row.value("transaction_type", "") == "CREDIT" ? "+" : "-")
                    << amount;
                sum += paise;
            }
            if (page >= reply.Data().value("max_page_num", 1)) break;
        }
        return sum;
    }

    void Race(std::mt19937& random, const ApiClient::Player& a, const ApiClient::Player& b) {
        const int entry = 1 + static_cast<int>(random() % 4);
        const char* reports[][2] = {{"Y", "N"}, {"N", "Y"}, {"Y", "Y"},
                                    {"N", "N"}, {"Y", ""},  {"", ""}};
        const auto& pick = reports[random() % 6];
        if (UsablePaise(a) < 10000 || UsablePaise(b) < 10000) return;  // enough for any entry
        const std::string room = PlayRace(a, b, entry, pick[0], pick[1]);
        // Without agreement the room's report decides (it saw a win), or sometimes never comes.
        const bool agreed =
            std::string(pick[0]) + pick[1] == "YN" || std::string(pick[0]) + pick[1] == "NY";
        if (!agreed && random() % 3 != 0)
            PostRoomReport(RoomReport(room, a.userId, b.userId, a.userId, "winner"));
        if (!agreed)
            Advance(181);  // no verdict: refunded after the settlement time  // silence: settle or
                           // cancel by time-out
    }

    void Withdraw(std::mt19937& random, const ApiClient::Player& player) {
        const std::int64_t winnings = WinningPaise(player);
        // Below one rupee there is nothing to withdraw, and winnings / 100 would be 0, an invalid
        // divisor for the line below. With 1850 paise the amount falls between 1 and 18 rupees.
        if (winnings < 100) return;
        const std::int64_t rupees = 1 + static_cast<std::int64_t>(random() % (winnings / 100));
        const ApiClient::Reply reply = Api().After("add_withdrawal_request", player.authKey,
                                                   {{"amount", std::to_string(rupees)},
                                                    {"transaction_payment_mode", "UPI"},
                                                    {"upi_id", "racer@okaxis"}});
        ASSERT_EQ(reply.Status(), 1) << reply.body.dump();
        const std::string id = std::to_string(reply.Data().value("withdrawal_id", 0));
        // A rejected request is what brings WITHDRAWAL_REFUND rows into the ledger.
        Api().Post("/dev/withdrawals/" + id + (random() % 2 ? "/approve" : "/reject"), {});
    }
};

TEST_F(ServerWallet, LedgerSumsToTheBalancesAfterASeededSequence) {
    // The fixed seed gives the same draws on each run, so a failure can be repeated. Adding or
    // removing one draw shifts the later ones, and the check for the kinds of movement at the end
    // may then need another seed or more steps.
    std::mt19937 random(20261223);
    std::vector<ApiClient::Player> players;
    for (int i = 0; i < 5; ++i)
        players.push_back(NewPlayer());
    for (int step = 0; step < 80; ++step) {
        const ApiClient::Player& a = players[random() % players.size()];
        const ApiClient::Player& b = players[random() % players.size()];
        switch (random() % 4) {
            case 0:
                Api().Deposit(a, std::to_string(10 + random() % 500));
                break;
            case 1:
            case 2:
                // Both players are drawn from the same five, so they can be the same one, and the
                // step is then skipped. Two of the four cases lead here, which makes races about
                // half of the steps.
                if (a.userId != b.userId) Race(random, a, b);
                break;
            default:
                Withdraw(random, a);
                break;
        }
    }
    for (const ApiClient::Player& player : players) {
        ExpectLedgerConsistent(player);
        // Compares two answers of the server, the history and the balance, while the check above
        // compares the stored rows.
        EXPECT_EQ(HistorySum(player), UsablePaise(player)) << "user " << player.userId;
    }
    // The sequence covered every kind of movement.
    for (const char* kind :
         {"DEPOSIT", "ENTRY", "PRIZE", "REFUND", "WITHDRAWAL", "WITHDRAWAL_REFUND", "MILESTONE"}) {
        EXPECT_GT(QueryInt(DbPath(),
                           std::string("SELECT COUNT(*) FROM ledger WHERE kind = '") + kind + "'"),
                  0)
            << kind;
    }
}

}  // namespace
}  // namespace KorvaneServer::Testing
