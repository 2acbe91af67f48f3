// Withdrawals: the rules, the hold, approval and rejection.
#include "tests/server/ServerFixture.h"

#include <atomic>
#include <barrier>
#include <thread>

namespace KorvaneServer::Testing {
namespace {

// Both players start each test from one finished race, so the winner holds 90 rupees of winnings
// beside the added money left from the deposit, and the loser holds added money alone.
class ServerWithdrawals : public ServerFixture {
protected:
    void SetUp() override {
        // A small minimum and a big prize make winnings quick to earn.
        settings = {{"appConfiguration", {{"MIN_AMOUNT_FOR_WITHDRAWAL_MONEY_REQUEST", 20}}}};
        // The settings are filled in first, so that they are in place when the base set-up runs.
        ServerFixture::SetUp();
        winner = NewPlayer();
        loser = NewPlayer();
        Api().Deposit(winner, "100");
        Api().Deposit(loser, "100");
        PlayRace(winner, loser, 3, "Y", "N");  // prize 90 rupees
    }

    // Sends the request as the winner, so the form is all that differs between calls.
    ApiClient::Reply Withdraw(const ApiClient::Form& form) {
        return Api().After("add_withdrawal_request", winner.authKey, form);
    }

    ApiClient::Player winner, loser;
};

TEST_F(ServerWithdrawals, RulesRefuseWithAMessage) {
    ASSERT_EQ(WinningPaise(winner), 9000);
    // In order: one rupee under the minimum of 20; one paisa over the 9000 held; a UPI id without
    // an @; letters in the account number; an IFSC code of ten characters instead of eleven; an
    // unknown mode; a negative amount.
    const ApiClient::Form refused[] = {
        {{"amount", "19"}, {"transaction_payment_mode", "UPI"}, {"upi_id", "asha@okaxis"}},
        {{"amount", "90.01"}, {"transaction_payment_mode", "UPI"}, {"upi_id", "asha@okaxis"}},
        {{"amount", "30"}, {"transaction_payment_mode", "UPI"}, {"upi_id", "asha-at-okaxis"}},
        {{"amount", "30"},
         {"transaction_payment_mode", "BANK"},
         {"bank_account_no", "12ab56789"},
         {"bank_ifsc_code", "HDFC0001234"}},
        {{"amount", "30"},
         {"transaction_payment_mode", "BANK"},
         {"bank_account_no", "123456789"},
         {"bank_ifsc_code", "HDFC001234"}},
        {{"amount", "30"}, {"transaction_payment_mode", "CASH"}},
        {{"amount", "-5"}, {"transaction_payment_mode", "UPI"}, {"upi_id", "asha@okaxis"}},
    };
    for (const ApiClient::Form& form : refused) {
        const ApiClient::Reply reply = Withdraw(form);
        EXPECT_EQ(reply.Status(), 0) << reply.body.dump();
        EXPECT_FALSE(reply.Message().empty());
    }
    // Deposits are not winnings: the loser has 50 rupees of added money and no winnings.
    EXPECT_EQ(
        Api()
            .After("add_withdrawal_request", loser.authKey,
                   {{"amount", "20"}, {"transaction_payment_mode", "UPI"}, {"upi_id", "lo@okaxis"}})
            .Status(),
        0);
    // A refusal must not hold anything: after all seven forms the winnings are what they were at
    // the start.
    EXPECT_EQ(WinningPaise(winner), 9000);
}

TEST_F(ServerWithdrawals, TheAmountIsHeldThenPaidOrReturned) {
    const ApiClient::Reply upi = Withdraw(
        {{"amount", "50"}, {"transaction_payment_mode", "UPI"}, {"upi_id", "asha@okaxis"}});
    ASSERT_EQ(upi.Status(), 1) << upi.body.dump();
    // The hold is taken when the request is made, before any approval: 9000 - 5000 = 4000 paise.
    EXPECT_EQ(WinningPaise(winner), 4000);
    const ApiClient::Reply bank = Withdraw({{"amount", "40"},
                                            {"transaction_payment_mode", "BANK"},
                                            {"bank_account_no", "123456789012"},
                                            {"bank_ifsc_code", "hdfc0001234"}});
    ASSERT_EQ(bank.Status(), 1) << bank.body.dump();
    // The second hold takes the rest, 4000 - 4000 = 0. The lower-case IFSC code is accepted here.
    EXPECT_EQ(WinningPaise(winner), 0);
    const std::string upiId = std::to_string(upi.Data().value("withdrawal_id", 0));
    const std::string bankId = std::to_string(bank.Data().value("withdrawal_id", 0));

    EXPECT_EQ(Api().Post("/dev/withdrawals/" + upiId + "/approve", {}).Status(), 1);
    EXPECT_EQ(Api().Post("/dev/withdrawals/" + bankId + "/reject", {}).Status(), 1);
    // A decision is final: neither a rejected nor an approved withdrawal can be rejected
    // afterwards.
    EXPECT_EQ(Api().Post("/dev/withdrawals/" + bankId + "/reject", {}).Status(), 0);
    EXPECT_EQ(Api().Post("/dev/withdrawals/" + upiId + "/reject", {}).Status(), 0);
    // Only the bank request's 40 rupees came back, and once. A second return would give 8000
    // paise, and returning the approved one would add 5000.
    EXPECT_EQ(WinningPaise(winner), 4000);

    const ApiClient::Reply history =
        Api().After("get_withdrawal_history", winner.authKey, {{"page", "1"}});
    ASSERT_EQ(history.Data().at("records").size(), 2u);
    // The newest request comes first, so record 0 is the bank one and record 1 the UPI one.
    EXPECT_EQ(history.Data().at("records")[0].value("admin_approval", ""), "REJECTED");
    EXPECT_EQ(history.Data().at("records")[0].value("transaction_payment_mode", ""), "BANK");
    // The message carries the last four digits of account 123456789012.
    EXPECT_EQ(history.Data().at("records")[0].value("transaction_message", "").find("9012") !=
                  std::string::npos,
              true);
    EXPECT_EQ(history.Data().at("records")[1].value("transaction_status", ""), "SUCCESS");
    // This balance is in rupees, unlike WinningPaise; the default of -1 makes an absent field
    // fail.
    EXPECT_EQ(history.Data().value("winning_balance", -1.0), 40.0);
    ExpectLedgerConsistent(winner);
}

TEST_F(ServerWithdrawals, FiftyAtOnceNeverTakeTheWinningsBelowZero) {
    constexpr int REQUESTS = 50;
    // The count must equal the number of threads, since nobody passes until all have arrived.
    std::barrier start(REQUESTS);
    std::atomic<int> accepted{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < REQUESTS; ++i) {
        threads.emplace_back([&] {
            // Each thread builds its client before waiting, so the requests leave together and
            // compete for the same winnings.
            const std::unique_ptr<ApiClient> api = NewClient();
            start.arrive_and_wait();
            const ApiClient::Reply reply = api->After(
                "add_withdrawal_request", winner.authKey,
                {{"amount", "20"}, {"transaction_payment_mode", "UPI"}, {"upi_id", "asha@okaxis"}});
            (reply.Status() == 1 ? accepted : refused)++;
        });
    }
    // The threads use this function's locals by reference, so all must end before the counters are
    // read.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(accepted.load(), 4);  // 90 rupees of winnings hold four of 20
    EXPECT_EQ(refused.load(), REQUESTS - 4);
    // 9000 - 4 * 2000 = 1000 paise, too little for a fifth request.
    EXPECT_EQ(WinningPaise(winner), 1000);
    EXPECT_EQ(QueryInt(DbPath(), "SELECT COUNT(*) FROM withdrawals"), 4);
    ExpectLedgerConsistent(winner);
}

}  // namespace
}  // namespace KorvaneServer::Testing
