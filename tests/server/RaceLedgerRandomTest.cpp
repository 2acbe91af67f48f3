// A thousand races with seeded random drop-outs, disputes, early claims, room reports that come
// early, late, twice or never, and restarts of the server (over the same database) and of the
// room service (its spooled reports sent again): afterwards not one rupee is created or lost.
#include "server/core/Money.h"
#include "tests/server/ServerFixture.h"

#include <functional>
#include <random>
#include <vector>

namespace KorvaneServer::Testing {
namespace {

constexpr int RACES = 1000;

class ServerRaceLedgerSlow : public ServerFixture {
protected:
    void SetUp() override {
        settings = {{"appConfiguration", {{"MIN_AMOUNT_FOR_WITHDRAWAL_MONEY_REQUEST", 10}}}};
        ServerFixture::SetUp();
        for (int i = 0; i < 6; ++i) {
            players.push_back(NewPlayer());
            Api().Deposit(players.back(), "500");
        }
    }

    int Pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); }
    std::int64_t Sum(const std::string& sql) { return QueryInt(DbPath(), sql); }
    const char* Report(int roll) { return roll < 4 ? "Y" : roll < 8 ? "N" : ""; }

    struct Spooled {
        nlohmann::json report;
    };

    void OneRace() {
        const int ia = Pick(6);
        const int ib = (ia + 1 + Pick(5)) % 6;
        const ApiClient::Player& a = players[ia];
        const ApiClient::Player& b = players[ib];
        const std::string bettingId = std::to_string(1 + Pick(3));  // free, 10 or 50 rupees
        for (const ApiClient::Player* p : {&a, &b}) {
            if (UsablePaise(*p) < 5000) Api().Deposit(*p, "200");
        }
        const ApiClient::Reply request =
            Api().After("request_race", a.authKey, {{"betting_amount_id", bettingId}});
        const std::string room = request.Data().value("unique_room_code", "");
        const ApiClient::Form form{
            {"room_code", room},       {"race_type", "Public"}, {"betting_amount_id", bettingId},
            {"mode", "TargetSet"},     {"track", "City"},       {"vehicle_type", "Car"},
            {"vehicle_model", "Sedan"}};
        Api().After("create_race_record", a.authKey, form);
        if (Pick(20) == 0) return;  // the opponent never records: the waiting race times out
        Api().After("create_race_record", b.authKey, form);
        const bool aWins = Pick(2) == 0;
        const ApiClient::Player& winner = aWins ? a : b;
        // The room's view: nothing (service down), the winner property, or a leave.
        const int roomRoll = Pick(10);
        const std::string decided = roomRoll < 5 ? "winner" : roomRoll < 7 ? "left" : "";
        nlohmann::json report;
        if (!decided.empty()) report = RoomReport(room, a.userId, b.userId, winner.userId, decided);
        if (decided == "left" && Pick(2) == 0) PostRoomReport(report);  // before the start
        if (Pick(15) != 0) Api().After("start_race", a.authKey, {{"room_code", room}});
        Advance(Pick(4) == 0 ? 30 : 140);  // some claims come too fast
        // Each client reports the truth, lies, or drops out; the room report may fall anywhere.
        std::vector<std::function<void()>> steps;
        const bool lieA = Pick(6) == 0, lieB = Pick(6) == 0;
        if (Pick(8) != 0) {
            const char* won = (aWins != lieA) ? "Y" : "N";
            steps.push_back([&, won] {
                Api().After("end_race", a.authKey, {{"room_code", room}, {"winning_status", won}});
            });
        }
        if (Pick(8) != 0) {
            const char* won = (!aWins != lieB) ? "Y" : "N";
            steps.push_back([&, won] {
                Api().After("end_race", b.authKey, {{"room_code", room}, {"winning_status", won}});
            });
        }
        if (!report.is_null()) {
            if (Pick(5) == 0)
                spool.push_back({report});  // sent after the room service restarts
            else
                steps.insert(steps.begin() + Pick(static_cast<int>(steps.size()) + 1),
                             [&] { PostRoomReport(report); });
        }
        for (auto& step : steps)
            step();
        if (Pick(10) == 0)
            PostRoomReport(report.is_null() ? RoomReport(room, a.userId, b.userId, 0, "none")
                                            : report);
    }

    void RestartRoomService() {
        for (const Spooled& s : spool) {
            nlohmann::json fresh = s.report;
            fresh["sentAt"] = RoomReport("x", 1, 2, 0, "none").at("sentAt");
            PostRoomReport(fresh);
            if (Pick(3) == 0) PostRoomReport(fresh);  // acknowledged, then sent again
        }
        spool.clear();
    }

    void Withdraw() {
        const ApiClient::Player& player = players[Pick(6)];
        const std::int64_t winnings = WinningPaise(player);
        if (winnings < 1000) return;
        const ApiClient::Reply reply = Api().After(
            "add_withdrawal_request", player.authKey,
            {{"amount", Money::RupeesText(1000 + Pick(static_cast<int>(winnings - 999)))},
             {"transaction_payment_mode", "UPI"},
             {"upi_id", "pay@okaxis"}});
        if (reply.Status() != 1) return;
        const std::string id = std::to_string(Sum("SELECT MAX(id) FROM withdrawals"));
        Api().Post("/dev/withdrawals/" + id + (Pick(2) == 0 ? "/approve" : "/reject"), {});
    }

    std::mt19937 random{20270102};
    std::vector<ApiClient::Player> players;
    std::vector<Spooled> spool;
};

TEST_F(ServerRaceLedgerSlow, AThousandRandomRacesCreateAndLoseNothing) {
    for (int i = 0; i < RACES && !HasFatalFailure(); ++i) {
        OneRace();
        if (Pick(10) == 0) Withdraw();
        if (Pick(25) == 0) RestartRoomService();
        if (i % 100 == 99) {
            // The development clock lives in the process: carry it over the restart.
            const std::int64_t offset = Api().Get("/dev/clock").Data().value("offset", 0);
            Restart({});
            Advance(offset);
        }
    }
    RestartRoomService();
    Advance(400);  // every open race reaches its time-out or settlement time
    EXPECT_EQ(Sum("SELECT COUNT(*) FROM races WHERE state NOT IN "
                  "('COMPLETED', 'DISPUTED', 'CANCELLED')"),
              0);
    for (const ApiClient::Player& player : players)
        ExpectLedgerConsistent(player);
    const std::int64_t balances =
        Sum("SELECT COALESCE(SUM(deposit_paise + winning_paise + bonus_paise), 0) FROM users");
    const std::int64_t added =
        Sum("SELECT COALESCE(SUM(amount_paise), 0) FROM orders WHERE state = 'SUCCESS'");
    const std::int64_t withdrawn =
        Sum("SELECT COALESCE(SUM(amount_paise), 0) FROM withdrawals WHERE state <> 'REJECTED'");
    // The house keeps both entries minus the prize of each completed race, and pays bonuses.
    const std::int64_t house =
        Sum("SELECT COALESCE(SUM(2 * entry_paise - prize_paise), 0) FROM races "
            "WHERE state = 'COMPLETED'") -
        Sum("SELECT COALESCE(SUM(d_bonus), 0) FROM ledger WHERE kind IN ('MILESTONE', "
            "'REFERRAL')");
    EXPECT_EQ(balances + house, added - withdrawn);
    // Each race moved money at most once: one prize, or refunds, never both.
    EXPECT_EQ(Sum("SELECT COUNT(*) FROM (SELECT ref FROM ledger WHERE kind = 'PRIZE' "
                  "GROUP BY ref HAVING COUNT(*) > 1)"),
              0);
    EXPECT_EQ(Sum("SELECT COUNT(*) FROM ledger p JOIN ledger r ON p.ref = r.ref "
                  "WHERE p.kind = 'PRIZE' AND r.kind = 'REFUND'"),
              0);
    EXPECT_EQ(Sum("SELECT COUNT(*) FROM races r WHERE r.state = 'COMPLETED' AND r.prize_paise > 0 "
                  "AND NOT EXISTS (SELECT 1 FROM ledger l WHERE l.kind = 'PRIZE' AND "
                  "l.ref = 'race:' || r.id)"),
              0);
    // The run reached every outcome.
    EXPECT_GT(Sum("SELECT COUNT(*) FROM races WHERE state = 'COMPLETED'"), 300);
    EXPECT_GT(Sum("SELECT COUNT(*) FROM races WHERE state = 'DISPUTED'"), 10);
    EXPECT_GT(Sum("SELECT COUNT(*) FROM races WHERE state = 'CANCELLED'"), 10);
    EXPECT_GT(Sum("SELECT COUNT(*) FROM races WHERE review <> ''"), 10);
}

}  // namespace
}  // namespace KorvaneServer::Testing
