// Orders, the gateway simulator's signed reports, and credit once per order.
#include "server/payments/GatewaySignature.h"
#include "tests/server/ServerFixture.h"

#include <barrier>
#include <thread>

namespace KorvaneServer::Testing {
namespace {

// Takes a deposit from payment token through simulator checkout to the signed report, which a test
// then hands to the server itself, as the client (update_payment_status) or as the gateway
// (/gateway/webhook). No money moves until such a report is delivered, so tests can alter,
// re-sign, replay or race it first. Results are judged by reply status and message, and by the
// orders, ledger rows and balances they leave. The tests share player and orderId; each Checkout
// opens a new order for player and overwrites orderId, so an earlier order's id survives only in
// its own report.
class ServerPayments : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        player = NewPlayer();
    }

    // Opens an order and completes it at the simulator without the webhook; the signed report.
    ApiClient::Form Checkout(const std::string& amount, const std::string& outcome) {
        const ApiClient::Reply token =
            Api().After("create_payment_token", player.authKey, {{"amount", amount}});
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value; the body is printed since later failures would only be consequences.
        EXPECT_EQ(token.Status(), 1) << token.body.dump();
        orderId = token.Data().value("transaction_order_id", "");
        const ApiClient::Reply done =
            Api().Post("/gateway/checkout", {{"order_id", orderId},
                                             {"token", token.Data().value("transaction_token", "")},
                                             {"outcome", outcome},
                                             {"notify", "0"}});
        EXPECT_EQ(done.Status(), 1) << done.body.dump();
        ApiClient::Form report;
        // A field absent from the reply becomes an empty string instead of an exception. The order
        // id isn't in this list; it is added below from the token reply.
        for (const char* key : {"orderAmount", "referenceId", "txStatus", "paymentMode", "txMsg",
                                "txTime", "signature"}) {
            report[key] = done.Data().value(key, "");
        }
        report["orderId"] = orderId;
        return report;
    }

    // A report signed with the server's own secret, as a genuine gateway would sign it.
    ApiClient::Form Signed(ApiClient::Form report) {
        // The initialiser is positional, so its order must match the members of GatewayReport. The
        // parameter is a copy, which leaves the caller's form unchanged.
        GatewayReport fields{report["orderId"],  report["orderAmount"], report["referenceId"],
                             report["txStatus"], report["paymentMode"], report["txMsg"],
                             report["txTime"]};
        // Replaces the signature carried over from checkout, which covered the old values. A
        // report passed through here can therefore be refused only for its content.
        report["signature"] = GatewaySignature::Sign(Config().gatewaySecret, fields);
        return report;
    }

    // Counts deposit rows of all users, so a credit booked to the wrong player would show up too.
    std::int64_t Deposits() {
        return QueryInt(DbPath(), "SELECT COUNT(*) FROM ledger WHERE kind = 'DEPOSIT'");
    }

    ApiClient::Player player;
    std::string orderId;
};

TEST_F(ServerPayments, ASignedSuccessCreditsOnceHoweverOftenItIsReported) {
    const ApiClient::Form report = Checkout("250", "SUCCESS");
    // Completing the checkout alone credits nothing.
    EXPECT_EQ(UsablePaise(player), 0);
    const ApiClient::Reply first = Api().After("update_payment_status", player.authKey, report);
    EXPECT_EQ(first.Status(), 1);
    EXPECT_EQ(first.Data().value("transaction_order_id", ""), orderId);
    // A repeat still answers 1, so a client that retries sees success, while the balance stays at
    // 250 rupees = 25000 paise.
    EXPECT_EQ(Api().After("update_payment_status", player.authKey, report).Status(), 1);
    EXPECT_EQ(Api().Post("/gateway/webhook", report).Status(), 1);
    EXPECT_EQ(UsablePaise(player), 25000);
    EXPECT_EQ(QueryInt(DbPath(), "SELECT COUNT(*) FROM ledger WHERE kind = 'DEPOSIT'"), 1);
    const ApiClient::Reply history = Api().After("wallet_history", player.authKey);
    // Fatal, because the next lines index the first record.
    ASSERT_EQ(history.Data().at("records").size(), 1u);
    EXPECT_EQ(history.Data().at("records")[0].value("transaction_type", ""), "CREDIT");
    EXPECT_EQ(history.Data().at("records")[0].value("amount", ""), "+250.00");
    ExpectLedgerConsistent(player);
}

TEST_F(ServerPayments, ForgedOrAlteredReportsCreditNothing) {
    // The genuine report is a failure, so any credit in this test could come only from an altered
    // form.
    const ApiClient::Form genuine = Checkout("100", "FAILED");
    std::vector<ApiClient::Form> forged;
    ApiClient::Form flipped = genuine;
    flipped["txStatus"] = "SUCCESS";  // signature no longer matches
    forged.push_back(flipped);
    // Only the amount changes here and the status stays FAILED; the blank and garbage forms below
    // build on the flipped SUCCESS instead.
    ApiClient::Form bigger = genuine;
    bigger["orderAmount"] = "10000.00";
    forged.push_back(bigger);
    ApiClient::Form blank = flipped;
    blank["signature"] = "";
    forged.push_back(blank);
    ApiClient::Form garbage = flipped;
    garbage["signature"] = std::string(44, 'A');
    forged.push_back(garbage);
    for (const ApiClient::Form& form : forged) {
        EXPECT_EQ(Api().After("update_payment_status", player.authKey, form).Status(), 0);
        EXPECT_EQ(Api().Post("/gateway/webhook", form).Status(), 0);
    }
    // A failed payment also answers 0, just like a forgery; the message is what shows that this
    // report was accepted as the gateway's verdict.
    EXPECT_EQ(Api().After("update_payment_status", player.authKey, genuine).Status(), 0);
    EXPECT_EQ(Api().After("update_payment_status", player.authKey, genuine).Message(),
              "Payment failed");
    EXPECT_EQ(UsablePaise(player), 0);
    // No WHERE is needed with a single order. FAILED comes from the genuine report, not from the
    // forgeries.
    EXPECT_EQ(QueryText(DbPath(), "SELECT state FROM orders"), "FAILED");
}

TEST_F(ServerPayments, AReportForSomeoneElsesOrderIsRefused) {
    const ApiClient::Form report = Checkout("100", "SUCCESS");
    const ApiClient::Player other = NewPlayer();
    EXPECT_EQ(Api().After("update_payment_status", other.authKey, report).Status(), 0);
    EXPECT_EQ(UsablePaise(other), 0);
    // The refusal above didn't use up the order: its owner can still settle it with the same
    // report.
    EXPECT_EQ(Api().After("update_payment_status", player.authKey, report).Status(), 1);
}

TEST_F(ServerPayments, TheClientsReportAndTheGatewaysNotificationRacingCreditOnce) {
    constexpr int ORDERS = 20;
    std::vector<ApiClient::Form> reports;
    // All orders are opened before the threads start, so only the delivery of reports races.
    for (int i = 0; i < ORDERS; ++i)
        reports.push_back(Checkout("100", "SUCCESS"));
    // Each vector is written by one thread and read after the join, so no lock is needed.
    std::vector<ApiClient::Reply> fromClient(ORDERS), fromGateway(ORDERS);
    std::barrier start(2);
    auto run = [&](bool client) {
        const std::unique_ptr<ApiClient> api = NewClient();
        for (int i = 0; i < ORDERS; ++i) {
            // Both threads meet here before each order, so the two reports for order i go out
            // together instead of one thread running ahead.
            start.arrive_and_wait();
            if (client) {
                fromClient[i] = api->After("update_payment_status", player.authKey, reports[i]);
            } else {
                fromGateway[i] = api->Post("/gateway/webhook", reports[i]);
            }
        }
    };
    std::thread gateway(run, false);
    run(true);
    gateway.join();
    for (int i = 0; i < ORDERS; ++i) {
        EXPECT_EQ(fromClient[i].Status(), 1) << fromClient[i].body.dump();
        EXPECT_EQ(fromGateway[i].Status(), 1) << fromGateway[i].body.dump();
        // Whichever side comes second must get the same answer as the one that credited.
        EXPECT_EQ(fromClient[i].Message(), fromGateway[i].Message());
    }
    EXPECT_EQ(Deposits(), ORDERS);
    EXPECT_EQ(UsablePaise(player), ORDERS * 10000);
    ExpectLedgerConsistent(player);
}

TEST_F(ServerPayments, ASignedReportThatDisagreesWithTheOrderCreditsNothing) {
    const ApiClient::Form genuine = Checkout("100", "SUCCESS");
    const ApiClient::Form second = Checkout("100", "FAILED");
    ApiClient::Form changedAmount = genuine;
    changedAmount["orderAmount"] = "1000.00";
    ApiClient::Form otherOrder = genuine;  // a success carried over to an order that failed
    // orderId now names the second, failed order, because the last Checkout overwrote it.
    otherOrder["orderId"] = orderId;
    ApiClient::Form otherOrderBigger = otherOrder;
    otherOrderBigger["orderAmount"] = "200.00";
    // The middle form keeps the first order's signature and fails on that; the other two are
    // validly signed but claim 1000 and 200 rupees for orders of 100.
    for (const ApiClient::Form& form :
         {Signed(changedAmount), otherOrder, Signed(otherOrderBigger)}) {
        EXPECT_EQ(Api().After("update_payment_status", player.authKey, form).Status(), 0);
        EXPECT_EQ(Api().Post("/gateway/webhook", form).Status(), 0);
    }
    EXPECT_EQ(Api().Post("/gateway/webhook", Signed(changedAmount)).Message(),
              "Payment amount does not match the order");
    EXPECT_EQ(Deposits(), 0);
    // Refused reports leave both orders CREATED, so the real verdicts can still be applied below.
    EXPECT_EQ(QueryInt(DbPath(), "SELECT COUNT(*) FROM orders WHERE state = 'CREATED'"), 2);

    // The failed order's verdict stands against a later success; the first order still settles.
    EXPECT_EQ(Api().After("update_payment_status", player.authKey, second).Message(),
              "Payment failed");
    // Amount and signature are right this time; only the FAILED verdict already recorded stands in
    // the way.
    ApiClient::Form lateSuccess = second;
    lateSuccess["txStatus"] = "SUCCESS";
    EXPECT_EQ(Api().Post("/gateway/webhook", Signed(lateSuccess)).Message(), "Payment failed");
    EXPECT_EQ(Api().Post("/gateway/webhook", genuine).Status(), 1);
    EXPECT_EQ(UsablePaise(player), 10000);
    ExpectLedgerConsistent(player);
}

TEST_F(ServerPayments, AnotherPlayersKeyNeverSettlesAnOrderAndAReplayCreditsNothing) {
    const ApiClient::Form report = Checkout("100", "SUCCESS");
    const ApiClient::Player other = NewPlayer();
    const ApiClient::Reply stolen = Api().After("update_payment_status", other.authKey, report);
    EXPECT_EQ(stolen.Status(), 0);
    // The stolen attempt must not even change the order's state, or the webhook's report below
    // might find it closed.
    EXPECT_EQ(QueryText(DbPath(), "SELECT state FROM orders"), "CREATED");
    EXPECT_EQ(Api().Post("/gateway/webhook", report).Status(), 1);
    // Replays by the owner, the gateway and the other player change nothing.
    EXPECT_EQ(Api().After("update_payment_status", player.authKey, report).Status(), 1);
    EXPECT_EQ(Api().Post("/gateway/webhook", report).Status(), 1);
    EXPECT_EQ(Api().After("update_payment_status", other.authKey, report).Status(), 0);
    EXPECT_EQ(Deposits(), 1);
    EXPECT_EQ(UsablePaise(player), 10000);
    EXPECT_EQ(UsablePaise(other), 0);
    ExpectLedgerConsistent(player);
}

TEST_F(ServerPayments, DepositsSettleThroughTheWebhookWithinTheLimits) {
    Api().Deposit(player, "10000");
    EXPECT_EQ(UsablePaise(player), 1000000);
    struct Case {
        const char* amount;
        int status;
    };
    // 9 and 10001 lie just outside the accepted range, whose ends 10 and 10000 both pass. 10.50 is
    // within it but not a whole number of rupees.
    for (const Case& c :
         {Case{"9", 0}, Case{"10001", 0}, Case{"10.50", 0}, Case{"abc", 0}, Case{"10", 1}}) {
        EXPECT_EQ(
            Api().After("create_payment_token", player.authKey, {{"amount", c.amount}}).Status(),
            c.status)
            << c.amount;
    }
}

}  // namespace
}  // namespace KorvaneServer::Testing
