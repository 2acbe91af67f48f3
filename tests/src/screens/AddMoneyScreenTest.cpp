// The add-money screen and its gateway integration in one scene, against the HTTPS fake as
// the game server and its checkout simulator; the gateway layer's checkout page is the real one.
#include "integrations/DeepLinkEventsController.h"
#include "platform/sdk/PaymentGatewayLayer.h"
#include "platform/widgets/InputField.h"
#include "screens/AddMoneyGatewayIntegration.h"
#include "screens/AddMoneyScreen.h"
#include "tests/src/screens/StartScreensFixture.h"

#include <atomic>
#include <thread>

namespace Korvane::UI::Tests {
namespace {

using Gateway = AddMoneyGatewayIntegration;

// The scene starts on the plain Lobby screen, so the fixture decides when the add-money screen
// opens and its balance request goes out. The gateway integration is a root of its own and not a
// part of the screen.
std::string AddMoneySceneRoots() {
    return R"(
    {"name": "Services", "components": [{"type": "AnalyticsTracker"}, {"type": "APIManager"}]},
    {"name": "ViewController", "components": [{"type": "ViewController",
      "initScreen": "RaceSelectionScreen", "screens": ["AddMoneyScreen", "Lobby"],
      "screenNames": ["AddMoneyScreen", "RaceSelectionScreen"],
      "popups": ["InformationPopup"], "popupNames": ["InformationPopup"]}]},
    {"name": "AddMoneyGatewayIntegration", "components": [{"type": "AddMoneyGatewayIntegration"}]},
    {"prefab": "ui/AddMoneyScreen.json"},
    )" + StandInScreen("Lobby") +
           R"(,
    {"prefab": "ui/InformationPopup.json"})";
}

// A payment passes through the whole chain here. Add() asks for an order token and opens the
// checkout page, Checkout() answers that page, the report comes back to the integration, and after
// a delay the integration forwards it to the server, whose verdict is the message the player sees.
// Tests change one link by setting another reply before they call the helper.
class AddMoneyScreenTest : public StartScreensTest {
protected:
    void SetUp() override {
        StartScreensTest::SetUp();
        GameConstants::Login = true;
        GameConstants::AuthKey = "key-1";
        GameConstants::UserFullName = "Fast Rider";
        // The three balances differ, so a value stored in the wrong place shows up.
        fake.SetReply("/afterauth/get_current_balance", 200,
                      R"({"status":1,"message":"","data":{"wallet_balance":50.5,
                          "winning_balance":20,"usable_balance":30.5}})");
        fake.SetReply("/afterauth/create_payment_token", 200, TokenReply(1, "ORD-TOKEN"));
        // The outcome the page sends is echoed as the transaction status, so the button a test
        // presses decides what the report says.
        fake.SetHandler("/gateway/checkout", [](const support::HttpsFake::Request& request) {
            // The report names another order: the client must send the token reply's.
            return support::HttpsFake::Reply{
                200, nlohmann::json{{"status", 1},
                                    {"data",
                                     {{"orderId", "ORD-REPORT"},
                                      {"orderAmount", "25.00"},
                                      {"referenceId", "SIM1"},
                                      {"txStatus", request.Field("outcome")},
                                      {"paymentMode", "UPI"},
                                      {"txMsg", "done"},
                                      {"txTime", "2027-01-01 10:00:00"},
                                      {"signature", "c2ln"}}}}
                         .dump()};
        });
        // A confirmed payment is the default; tests of a refusal replace it before they check out.
        SetVerdict(1, "Payment successful, money added to your wallet");
        LoadScene(AddMoneySceneRoots());
        ASSERT_NE(Gateway::instance, nullptr);
        // Subscribed after the scene is up and before the screen opens; no payment can have been
        // made by then.
        events = DeepLinkEventsController::AddMoneyCompleted.Subscribe(
            [this](const DeepLinkEventData& data) {
                attributed.push_back(data.transactionMessage);
            });
        Controller().ChangeScreen(ScreenName::AddMoneyScreen);
        Settle();
    }
    void TearDown() override {
        DeepLinkEventsController::AddMoneyCompleted.Unsubscribe(events);
        // The checkout page is not part of the scene and survives a scene change, so it would stay
        // open into the next test without this reset.
        platform::PaymentGatewayLayer::Reset();
        StartScreensTest::TearDown();
    }

    // The data is filled in even for a refusal, so the client has to go by the status. The amount
    // is 25.00 whatever was asked for, which is why the tests that pay add 25.
    std::string TokenReply(int status, const std::string& orderId) const {
        return nlohmann::json{{"status", status},
                              {"message", status == 1 ? "ok" : "Token refused"},
                              {"data",
                               {{"transaction_token", "tok-1"},
                                {"transaction_order_id", orderId},
                                {"transaction_amount", "25.00"},
                                {"webhook_url", fake.BaseUrl() + "/gateway/webhook"},
                                {"currency", "INR"}}}}
            .dump();
    }
    // The server's last word on a payment: 1 confirms it and 0 refuses it, and the message is
    // shown to the player either way.
    void SetVerdict(int status, const std::string& message) {
        fake.SetReply("/afterauth/update_payment_status", 200,
                      nlohmann::json{{"status", status}, {"message", message}}.dump());
    }
    // Goes through the visible field and button as a player would. The order request has been
    // answered by the time this returns, so a test can look at the checkout page or the message at
    // once.
    void Add(const std::string& amount) {
        auto* field = platform::GameObject::Find("AddMoneyScreen/Content/Amount")
                          ->GetComponent<platform::InputField>();
        field->SetTextWithoutNotify(amount);
        auto clicked = driver.Click("AddMoneyScreen/Content/Add");
        ASSERT_TRUE(clicked) << clicked.Error();
        Settle();
    }
    /// Picks an outcome on the gateway's page, then lets the report reach the server.
    void Checkout(const char* button) {
        // The name is that of a button on the page, such as Success or Cancel.
        auto clicked = driver.Click(std::string("GatewayCheckout/Content/") + button);
        ASSERT_TRUE(clicked) << clicked.Error();
        Settle();
        // The order matters: the report has to be waiting before the frame that picks it up, and
        // the delay before the confirmation starts to count from that frame. The extra 0.05
        // seconds carries the clock past the end of the delay.
        AwaitReport();
        sim.Step();  // the hand-over
        sim.Simulate(Gateway::CONFIRMATION_DELAY_SECONDS + 0.05);
        Settle();
    }
    // Polls in real time without stepping the simulation, as the report can come from another
    // thread. After 5 seconds it gives up without a failure of its own, and the caller's checks
    // then find the update missing.
    void AwaitReport() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!Gateway::instance->ReportWaiting() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }
    bool CheckoutOpen() { return platform::PaymentGatewayLayer::getInstance()->CheckoutOpen(); }

    platform::SubscriptionId events = 0;
    std::vector<std::string> attributed;
};

TEST_F(AddMoneyScreenTest, ShowsAndStoresTheServerBalance) {
    EXPECT_EQ(TextAt("AddMoneyScreen/Content/MainBalance"), "50.5");
    EXPECT_FLOAT_EQ(GameConstants::WinningBalance, 20.0f);
    EXPECT_FLOAT_EQ(GameConstants::UsableBalance, 30.5f);
    // Text that is not JSON, for the second visit. Leaving for the lobby and coming back makes the
    // screen ask for the balance again.
    fake.SetReply("/afterauth/get_current_balance", 200, "not a record");
    Controller().ChangeScreen(ScreenName::RaceSelectionScreen);
    Controller().ChangeScreen(ScreenName::AddMoneyScreen);
    Settle();
    EXPECT_EQ(Message(), AddMoneyScreen::BALANCE_UNREADABLE);
}

TEST_F(AddMoneyScreenTest, ChecksTheAmountBeforeAskingForAnOrder) {
    // With the token refused, an amount that passes the client's checks ends in "Token refused"
    // and no page opens. That message therefore marks the cases where a request must have gone
    // out.
    fake.SetReply("/afterauth/create_payment_token", 200, TokenReply(0, "ORD-TOKEN"));
    // Both limits are tested on either side: 9 is too little and 10 passes, 10000 passes and 10001
    // is too much. The twenty-digit amount does not fit into 64 bits and must still be reported as
    // too large, not as invalid.
    const struct {
        const char* amount;
        const char* message;
    } cases[] = {{"", Gateway::INVALID_AMOUNT},
                 {"abc", Gateway::INVALID_AMOUNT},
                 {"1.5", Gateway::INVALID_AMOUNT},
                 {"9", Gateway::MINIMUM_AMOUNT},
                 {"-20", Gateway::MINIMUM_AMOUNT},
                 {"10001", Gateway::MAXIMUM_AMOUNT},
                 {"99999999999999999999", Gateway::MAXIMUM_AMOUNT},
                 {"10", "Token refused"},
                 {"10000", "Token refused"}};
    Add("");  // attaches the screen to the integration
    Popup<InformationPopup>(PopupName::InformationPopup)->OnCloseButtonClick();
    sim.Simulate(1);
    // RequestsTo returns every request since the start of the test, so the count of the previous
    // round is carried along. Each case may raise it by one or leave it as it is.
    size_t tokens = 0;
    for (const auto& c : cases) {
        // Directly: the amount field itself keeps out what is no whole number.
        Gateway::instance->OnAddMoney(c.amount, "a note");
        Settle();
        EXPECT_EQ(Message(), c.message) << c.amount;
        const auto sent = RequestsTo("/afterauth/create_payment_token");
        const bool asked = std::string(c.message) == "Token refused";
        ASSERT_EQ(sent.size(), tokens + (asked ? 1 : 0)) << c.amount;
        if (asked) {
            // The comparison covers all fields, so it also proves that the note is not sent.
            EXPECT_EQ(sent.back().fields,
                      (support::HttpsFake::Fields{{"auth_key", "key-1"}, {"amount", c.amount}}));
        }
        tokens = sent.size();
        EXPECT_FALSE(CheckoutOpen()) << c.amount;
        // The message must be closed before the next case, or its text could be taken for the next
        // result.
        Popup<InformationPopup>(PopupName::InformationPopup)->OnCloseButtonClick();
        sim.Simulate(1);  // its hide animation
    }
}

// The report names ORD-REPORT, yet the update must carry ORD-TOKEN from the token reply. The other
// fields go through as the report gave them, and the comparison of the whole set allows none to be
// added or lost.
TEST_F(AddMoneyScreenTest, APaymentTheServerConfirmsReturnsToTheLobby) {
    Add("25");
    ASSERT_TRUE(CheckoutOpen());
    EXPECT_EQ(Message(), "");
    Checkout("Success");
    const auto updates = RequestsTo("/afterauth/update_payment_status");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].fields, (support::HttpsFake::Fields{{"auth_key", "key-1"},
                                                             {"orderId", "ORD-TOKEN"},
                                                             {"orderAmount", "25.00"},
                                                             {"referenceId", "SIM1"},
                                                             {"txStatus", "SUCCESS"},
                                                             {"paymentMode", "UPI"},
                                                             {"txMsg", "done"},
                                                             {"txTime", "2027-01-01 10:00:00"},
                                                             {"signature", "c2ln"}}));
    EXPECT_EQ(Message(), "Payment successful, money added to your wallet");
    EXPECT_EQ(attributed, std::vector<std::string>{"Payment Success"});
    // The message closes by itself after its time, and that is what leads back to the lobby; the
    // test presses nothing.
    sim.Simulate(InformationPopup::AUTO_CLOSE_SECONDS + 0.5);
    EXPECT_TRUE(IsCurrent(ScreenName::RaceSelectionScreen));
}

TEST_F(AddMoneyScreenTest, ARefusedPaymentKeepsThePlayerOnTheScreen) {
    // Set before the payment begins, so the update that follows the cancel meets the refusal.
    SetVerdict(0, "Payment was cancelled");
    Add("25");
    Checkout("Cancel");
    EXPECT_EQ(RequestsTo("/afterauth/update_payment_status").at(0).Field("txStatus"), "CANCELLED");
    EXPECT_EQ(Message(), "Payment was cancelled");
    // The back key closes the message first; the screen stays.
    driver.PressBack();
    sim.Simulate(1);  // and the hide animation
    EXPECT_EQ(Message(), "");
    EXPECT_TRUE(IsCurrent(ScreenName::AddMoneyScreen));
    // The time after which a confirmed payment's message would have closed and led to the lobby.
    // After a refusal the player must still be here when it has passed.
    sim.Simulate(InformationPopup::AUTO_CLOSE_SECONDS + 0.5);
    EXPECT_TRUE(IsCurrent(ScreenName::AddMoneyScreen));
    // With no message open, the same key now leaves the screen.
    driver.PressBack();
    sim.Simulate(1);
    EXPECT_TRUE(IsCurrent(ScreenName::RaceSelectionScreen));
}

TEST_F(AddMoneyScreenTest, TwoReportsInOneFrameAreForwardedOnceWithTheLater) {
    Add("25");
    platform::PaymentGatewayLayer::Reset();  // the checkout's page closes unanswered
    // Reports may arrive off the main thread. Joining the first thread before the second starts
    // fixes their order, so R2 is certain to be the later one, and no frame runs between them.
    std::thread first(
        [] { Gateway::OnPaymentInit(R"({"referenceId":"R1","txStatus":"FAILED"})"); });
    first.join();
    std::thread second(
        [] { Gateway::OnPaymentInit(R"({"referenceId":"R2","txStatus":"SUCCESS"})"); });
    second.join();
    // This one frame finds both reports; the second that follows covers the delay and lets the
    // single update go out.
    sim.Step();
    sim.Simulate(1);
    Settle();
    const auto updates = RequestsTo("/afterauth/update_payment_status");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].Field("referenceId"), "R2");
    // Neither report names an order, so the number can come from nowhere but the token reply.
    EXPECT_EQ(updates[0].Field("orderId"), "ORD-TOKEN");
    EXPECT_EQ(attributed.size(), 2u);  // one event per completion report
}

TEST_F(AddMoneyScreenTest, TheGatewayPageOutlivesASceneChange) {
    Add("25");
    // The add-money screen and its integration belong to the old scene, while the page must stay
    // and still take a click.
    sim.engine().scenes.LoadScene("Empty");
    sim.Step(2);
    auto clicked = driver.Click("GatewayCheckout/Content/Cancel");
    ASSERT_TRUE(clicked) << clicked.Error();
    Settle();
    EXPECT_FALSE(CheckoutOpen());
    // The answer must have been sent to the checkout even though the scene that opened it is gone,
    // and just once.
    EXPECT_EQ(RequestCount("/gateway/checkout"), 1u);
}

TEST_F(AddMoneyScreenTest, TheBackKeyOnTheGatewayCancelsThePayment) {
    SetVerdict(0, "Payment was cancelled");
    Add("25");
    ASSERT_TRUE(CheckoutOpen());
    // The page takes the key before the screen below does: the page closes and the add-money
    // screen is still current.
    driver.PressBack();
    sim.Step();
    EXPECT_FALSE(CheckoutOpen());
    EXPECT_TRUE(IsCurrent(ScreenName::AddMoneyScreen));
    // The same sequence as in Checkout(), written out because no button is pressed here. The key
    // must produce the same cancelled report as the Cancel button.
    Settle();
    AwaitReport();
    sim.Step();
    sim.Simulate(Gateway::CONFIRMATION_DELAY_SECONDS + 0.05);
    Settle();
    EXPECT_EQ(RequestsTo("/afterauth/update_payment_status").at(0).Field("txStatus"), "CANCELLED");
    EXPECT_EQ(Message(), "Payment was cancelled");
}

}  // namespace
}  // namespace Korvane::UI::Tests
