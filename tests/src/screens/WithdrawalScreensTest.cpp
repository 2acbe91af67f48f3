/*
 * Drives the withdrawal popup and the UPI and bank screens by widget path against a fake HTTPS
 * server, then checks the texts, the current screen and the requests sent. SetUp stores the
 * winnings and the minimum and loads the scene, so tests start from the same state. A reply must
 * be set on the fake before the screen opens or the button is pressed, because Open and Withdraw
 * let everything settle before they return. Loops over several cases go back to the race selection
 * screen and let the message time out, so that no round sees what the one before it left.
 */
#include "screens/BankTransferMoneyScreen.h"
#include "screens/UPIMoneyScreen.h"
#include "screens/WithdrawMoneyPopup.h"
#include "screens/common/AccountPopupSupport.h"
#include "tests/src/screens/WalletScreensFixture.h"

#include "platform/widgets/InputField.h"

namespace Korvane::UI::Tests {
namespace {

constexpr const char* WITHDRAW_PATH = "/afterauth/add_withdrawal_request";
constexpr const char* CMS_PATH = "/beforeauth/get_cms_page";

// Compares names alone, so a field sent with an empty value still counts as present. The tests
// need that to show that the other payment mode's field is left out altogether, not just blank.
bool HasField(const support::HttpsFake::Request& request, std::string_view name) {
    for (const auto& [key, value] : request.fields)
        if (key == name) return true;
    return false;
}

class WithdrawalScreensTest : public WalletScreensTest {
protected:
    void SetUp() override {
        WalletScreensTest::SetUp();
        // 250.5 has an exact binary form, so its text can be compared with "250.5" without
        // rounding trouble. The values are set before LoadScene, so objects that read them while
        // being created find them in place.
        GameConstants::WinningBalance = 250.5f;
        GameConstants::MinmumWithdrawalableAmount = 100;
        LoadScene();
    }

    void Open(ScreenName screen) {
        Controller().ChangeScreen(screen);
        // Without this, the reply to the instructions request made on opening might still be under
        // way when the test reads the screen.
        Settle();
    }

    /// Types each (field, text) on the screen, then presses Withdraw and lets the answer come.
    void Withdraw(const std::string& screen,
                  const std::vector<std::pair<std::string, std::string>>& typed) {
        // A failed ASSERT_TRUE leaves this helper only, and the calling test runs on. When a path
        // is misspelt, the first failure reported here is the one to read, not the later ones
        // about messages or request counts.
        for (const auto& [field, text] : typed)
            ASSERT_TRUE(driver.Type(screen + "/Content/" + field, text));
        ASSERT_TRUE(driver.Click(screen + "/Content/Withdraw"));
        Settle();
    }
};

TEST_F(WithdrawalScreensTest, ChoicePopupShowsTheWinningsAndTheMinimum) {
    OpenPopup(PopupName::WithdrawMoneyPopup);
    EXPECT_EQ(TextAt("WithdrawMoneyPopup/Content/WinningAmount"), "250.5");
    EXPECT_EQ(TextAt("WithdrawMoneyPopup/Content/Info"), "Minimum withdrawal amount is 100Rs.");
}

TEST_F(WithdrawalScreensTest, ChoicePopupLeadsToEachScreenAndBackToTheLobby) {
    const std::vector<std::pair<std::string, ScreenName>> cases = {
        {"UPI", ScreenName::UPIMoneyScreen},
        {"Bank", ScreenName::BankTransferScrren},
        {"Continue", ScreenName::RaceSelectionScreen}};
    for (const auto& [button, screen] : cases) {
        // The click of the round before hid the popup, so it is opened again for each button.
        OpenPopup(PopupName::WithdrawMoneyPopup);
        ASSERT_TRUE(driver.Click("WithdrawMoneyPopup/Content/" + button)) << button;
        Settle();
        EXPECT_TRUE(IsCurrent(screen)) << button;
        EXPECT_FALSE(driver.IsShown("WithdrawMoneyPopup")) << button;
    }
    // The loop ends with Continue, so the race selection screen is already current here. The back
    // key has to close the popup and leave that screen in place.
    OpenPopup(PopupName::WithdrawMoneyPopup);
    driver.PressBack();
    Settle();
    EXPECT_TRUE(IsCurrent(ScreenName::RaceSelectionScreen));
    EXPECT_FALSE(driver.IsShown("WithdrawMoneyPopup"));
}

TEST_F(WithdrawalScreensTest, ScreensShowTheStoredWinningsAndTheirInstructions) {
    // Echoes the requested page code in the content, so the text on a screen proves which page it
    // asked for: page_code UPI_INSTRUCTIONS comes back as "Read UPI_INSTRUCTIONS". The doubled
    // braces are fmt's escape for literal ones, and {0} puts the same argument in twice.
    fake.SetHandler(CMS_PATH, [](const support::HttpsFake::Request& request) {
        return support::HttpsFake::Reply{
            200, fmt::format(R"({{"status":1,"message":"","data":{{"page_code":"{0}",
                "page_title":"t","page_content":"Read {0}"}}}})",
                             request.Field("page_code"))};
    });
    Open(ScreenName::UPIMoneyScreen);
    EXPECT_EQ(TextAt("UPIMoneyScreen/Content/Balance"), "250.5");
    EXPECT_EQ(TextAt("UPIMoneyScreen/Content/Instructions"), "Read UPI_INSTRUCTIONS");
    Open(ScreenName::BankTransferScrren);
    EXPECT_EQ(TextAt("BankTransferMoneyScreen/Content/Balance"), "250.5");
    EXPECT_EQ(TextAt("BankTransferMoneyScreen/Content/Instructions"),
              "Read BANK_TRANSFER_INSTRUCTIONS");
    // The balance is the stored one: no balance request.
    EXPECT_EQ(RequestCount("/afterauth/get_current_balance"), 0u);
}

TEST_F(WithdrawalScreensTest, InstructionsRepliesWithoutAPageLeaveTheTextAndSayWhy) {
    struct Case {
        std::string reply;
        std::string message;
    };
    // A status of 0 is silent: neither its message "off" nor the content it carries may appear. A
    // status of 1 without data and a body that is not JSON both end in the general error text, and
    // the server's "none" is not shown.
    const std::vector<Case> cases = {
        {R"({"status":0,"message":"off","data":{"page_content":"not shown"}})", ""},
        {R"({"status":1,"message":"none"})", SOMETHING_WENT_WRONG},
        {"not json", SOMETHING_WENT_WRONG}};
    for (const Case& c : cases) {
        fake.SetReply(CMS_PATH, 200, c.reply);
        Open(ScreenName::UPIMoneyScreen);
        EXPECT_EQ(TextAt("UPIMoneyScreen/Content/Instructions"), "") << c.reply;
        EXPECT_EQ(Message(), c.message) << c.reply;
        // Leaving makes the next Open a real change of screen. One second more than the auto-close
        // time then clears the message, so an old SOMETHING_WENT_WRONG cannot pass for the answer
        // of the next case.
        Open(ScreenName::RaceSelectionScreen);
        sim.Simulate(InformationPopup::AUTO_CLOSE_SECONDS + 1);
    }
}

TEST_F(WithdrawalScreensTest, EachEmptyFieldIsReportedInOrderAndNothingIsSent) {
    struct Case {
        std::string screen;
        std::vector<std::pair<std::string, std::string>> typed;
        std::string message;
    };
    // The cases fix the order of the checks: the amount first, then the UPI id, or the account
    // number and then the IFSC code. The last case leaves two fields empty, and only the account
    // number, the earlier one, is reported.
    const std::vector<Case> cases = {
        {"UPIMoneyScreen", {}, WithdrawalScreen::ENTER_AMOUNT},
        {"UPIMoneyScreen", {{"UpiId", "a@b"}}, WithdrawalScreen::ENTER_AMOUNT},
        {"UPIMoneyScreen", {{"Amount", "150"}}, UPIMoneyScreen::ENTER_UPI_ID},
        {"BankTransferMoneyScreen",
         {{"AccountNumber", "1234"}, {"IfscCode", "SBIN0000001"}},
         WithdrawalScreen::ENTER_AMOUNT},
        {"BankTransferMoneyScreen",
         {{"Amount", "150"}, {"IfscCode", "SBIN0000001"}},
         BankTransferMoneyScreen::ENTER_ACCOUNT_NUMBER},
        {"BankTransferMoneyScreen",
         {{"Amount", "150"}, {"AccountNumber", "1234"}},
         BankTransferMoneyScreen::ENTER_IFSC_CODE},
        {"BankTransferMoneyScreen",
         {{"Amount", "150"}},
         BankTransferMoneyScreen::ENTER_ACCOUNT_NUMBER},
    };
    for (const Case& c : cases) {
        Open(c.screen == "UPIMoneyScreen" ? ScreenName::UPIMoneyScreen
                                          : ScreenName::BankTransferScrren);
        Withdraw(c.screen, c.typed);
        EXPECT_EQ(Message(), c.message) << c.screen << " " << c.typed.size();
        // Leaving the screen also clears what was typed. Otherwise the IFSC code of the fifth case
        // would still be there in the sixth, no field would be empty and a request would go out.
        Open(ScreenName::RaceSelectionScreen);
        sim.Simulate(InformationPopup::AUTO_CLOSE_SECONDS + 1);
    }
    // Counted once after the loop, so a request sent by any of the seven cases fails the test.
    EXPECT_EQ(RequestCount(WITHDRAW_PATH), 0u);
}

TEST_F(WithdrawalScreensTest, UpiRequestCarriesTheTypedTextsAndShowsTheRefusalVerbatim) {
    fake.SetReply(WITHDRAW_PATH, 200,
                  R"({"status":0,"message":"Minimum withdrawal amount is 100 Rs."})");
    Open(ScreenName::UPIMoneyScreen);
    // The amount 5 is below the minimum of 100, and the id has outer spaces and no @ sign. Both
    // must arrive unchanged: the client stops only empty fields here and leaves the judgement to
    // the server, whose refusal is shown word for word.
    Withdraw("UPIMoneyScreen", {{"Amount", "5"}, {"UpiId", " not-an-id "}});
    const auto sent = RequestsTo(WITHDRAW_PATH);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Field("auth_key"), "key-1");
    EXPECT_EQ(sent[0].Field("amount"), "5");
    EXPECT_EQ(sent[0].Field("transaction_payment_mode"), "UPI");
    EXPECT_EQ(sent[0].Field("upi_id"), " not-an-id ");
    EXPECT_FALSE(HasField(sent[0], "bank_account_no"));
    EXPECT_EQ(Message(), "Minimum withdrawal amount is 100 Rs.");
    // The screen stays, with what was typed, until it is left.
    EXPECT_TRUE(IsCurrent(ScreenName::UPIMoneyScreen));
    EXPECT_EQ(TextAt("UPIMoneyScreen/Content/Amount"), "5");
}

TEST_F(WithdrawalScreensTest, BankRequestCarriesTheAccountAndShowsTheAnswerWhateverItsStatus) {
    fake.SetReply(WITHDRAW_PATH, 200, R"({"status":1,"message":"Withdrawal request submitted"})");
    Open(ScreenName::BankTransferScrren);
    // The leading zeros of 001234 would be lost if the account number passed through a numeric
    // type on its way to the request.
    Withdraw("BankTransferMoneyScreen",
             {{"Amount", "150"}, {"AccountNumber", "001234"}, {"IfscCode", "SBIN0000001"}});
    const auto sent = RequestsTo(WITHDRAW_PATH);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Field("transaction_payment_mode"), "BANK");
    EXPECT_EQ(sent[0].Field("bank_account_no"), "001234");
    EXPECT_EQ(sent[0].Field("bank_ifsc_code"), "SBIN0000001");
    EXPECT_FALSE(HasField(sent[0], "upi_id"));
    // A status of 1 shows its message just as the status of 0 does in the UPI test, so the text
    // alone tells the user how it went.
    EXPECT_EQ(Message(), "Withdrawal request submitted");
}

TEST_F(WithdrawalScreensTest, ATransportFailureShowsItsText) {
    fake.SetReply(WITHDRAW_PATH, 500, "down");
    Open(ScreenName::UPIMoneyScreen);
    Withdraw("UPIMoneyScreen", {{"Amount", "150"}, {"UpiId", "a@b"}});
    // Only the status code is looked for, so the rest of the wording may change. The count of one
    // below also shows that a failed withdrawal is not sent again by itself.
    EXPECT_NE(Message().find("500"), std::string::npos) << Message();
    EXPECT_EQ(RequestCount(WITHDRAW_PATH), 1u);
}

TEST_F(WithdrawalScreensTest, LeavingAScreenClearsItsFields) {
    Open(ScreenName::BankTransferScrren);
    // The bank screen is left by the back key and the UPI screen further down by its Back button,
    // so both ways out are shown to clear the fields.
    for (const char* field : {"Amount", "AccountNumber", "IfscCode"})
        ASSERT_TRUE(driver.Type(std::string("BankTransferMoneyScreen/Content/") + field, "9"));
    driver.PressBack();
    Settle();
    EXPECT_TRUE(IsCurrent(ScreenName::RaceSelectionScreen));
    Open(ScreenName::BankTransferScrren);
    for (const char* field : {"Amount", "AccountNumber", "IfscCode"})
        EXPECT_EQ(TextAt(std::string("BankTransferMoneyScreen/Content/") + field), "") << field;

    Open(ScreenName::UPIMoneyScreen);
    ASSERT_TRUE(driver.Type("UPIMoneyScreen/Content/UpiId", "a@b"));
    ASSERT_TRUE(driver.Click("UPIMoneyScreen/Content/Back"));
    Settle();
    EXPECT_TRUE(IsCurrent(ScreenName::RaceSelectionScreen));
    Open(ScreenName::UPIMoneyScreen);
    EXPECT_EQ(TextAt("UPIMoneyScreen/Content/UpiId"), "");
}

}  // namespace
}  // namespace Korvane::UI::Tests
