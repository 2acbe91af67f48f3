/*
 * Takes a player through login by mobile number: type the number, open the code popup, enter the
 * code, land on the download screen. The helpers form a chain in which LoginUntilCode uses
 * PressLogin to reach the popup and EnterCode continues from there, so EnterCode needs the popup
 * to be open already. Tests set the fake's reply for a path before the click that sends to it,
 * then check the message, the stored values, the current screen and the visit log. The remaining
 * tests leave that path by a blank entry, a refused reply, a resend or a way back.
 */
#include "tests/src/screens/AccountScreensFixture.h"

namespace Korvane::UI::Tests {
namespace {

// The phone in this reply is the number LoginUntilCode types, and the tests expect to find it
// stored after login and sent again by a resend.
constexpr const char* LOGIN_SENT =
    R"({"status":1,"message":"OTP sent","data":{"phone":"9000000002"}})";

class LoginScreenTest : public AccountScreensTest {
protected:
    // The screen change gets a simulated second to finish before a test types or clicks.
    void SetUp() override {
        AccountScreensTest::SetUp();
        Controller().ChangeScreen(ScreenName::LoginScreen);
        sim.Simulate(1);
    }

    // Types, clicks and waits for the reply, so a caller can check the outcome at once. The reply
    // must be set beforehand.
    void PressLogin(const std::string& number) {
        Type(login->MobileNumberInputField, number);
        ASSERT_TRUE(driver.Click("LoginScreen/Content/Login").Ok());
        Settle();
    }

    void LoginUntilCode() {
        fake.SetReply(LOGIN_PATH, 200, LOGIN_SENT);
        PressLogin("9000000002");
        ASSERT_TRUE(IsOpen(PopupName::LoginOtpPopup));
    }

    void EnterCode(const std::string& code) {
        Type(Popup<LoginOtpPopup>(PopupName::LoginOtpPopup)->OtpInputField, code);
        ASSERT_TRUE(driver.Click("LoginOtpPopup/Content/Continue").Ok());
        Settle();
    }
};

TEST_F(LoginScreenTest, AnEmptyNumberShowsItsMessageAndSendsNothing) {
    PressLogin("");
    EXPECT_EQ(Message(), "Enter Mobile Number");
    EXPECT_TRUE(RequestsTo(LOGIN_PATH).empty());
}

// The number is blank on purpose: no message appears either, so the switch is looked at before the
// input is checked.
TEST_F(LoginScreenTest, WithServerCallsOffLoginDoesNothing) {
    APIManager::useAPI = false;
    PressLogin("");
    EXPECT_EQ(Message(), "");
    EXPECT_TRUE(fake.Requests().empty());
}

TEST_F(LoginScreenTest, AnAcceptedNumberOpensTheCodePopupAndStoresTheServersNumber) {
    LoginUntilCode();
    const auto sent = RequestsTo(LOGIN_PATH);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Field("phone"), "9000000002");
    EXPECT_EQ(GameConstants::UserMobileNumber.Get(), "9000000002");
    EXPECT_EQ(Visits().back(), "LoginScreen<LoginOtpPopup");
}

// None of the replies opens the popup, so the login screen stays usable and the loop can press
// Login again without resetting anything.
TEST_F(LoginScreenTest, ARejectedOrUnreadableReplyOpensNoPopup) {
    struct Case {
        const char* what;
        int http;
        const char* body;
        const char* message;  ///< empty: no message; "*": any text
    };
    const Case cases[] = {
        {"other status", 200, R"({"status":0,"message":"User not found"})", "User not found"},
        {"no record", 200, "<html>", ""},
        {"server error", 500, "oops", "*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.SetReply(LOGIN_PATH, c.http, c.body);
        PressLogin("9000000002");
        if (std::string(c.message) == "*")
            EXPECT_NE(Message(), "");
        else
            EXPECT_EQ(Message(), c.message);
        EXPECT_FALSE(IsOpen(PopupName::LoginOtpPopup));
        // The message has to be gone before the next case, or the case that expects none would
        // read the old one.
        WaitOutMessage();
    }
}

TEST_F(LoginScreenTest, AVerifiedCodeSignsInAndGoesToTheDownloadScreen) {
    LoginUntilCode();
    fake.SetReply(VERIFY_PATH, 200, VERIFIED_REPLY);
    EnterCode("4321");
    EXPECT_EQ(RequestsTo(VERIFY_PATH).at(0).Field("otp"), "4321");
    // The popup goes at once; the message shows over the login screen.
    EXPECT_FALSE(IsOpen(PopupName::LoginOtpPopup));
    EXPECT_EQ(Message(), "Your mobile number verified successfully");
    EXPECT_EQ(GameConstants::PlayerName.Get(), "rider7");
    // Verification replaces the number stored at login: it ended in 2 before and ends in 1 now, as
    // the verified reply has it.
    EXPECT_EQ(GameConstants::UserMobileNumber.Get(), "9000000001");
    // Signing in completes once the message has run its course, so the login flag and the new
    // screen are checked after it.
    WaitOutMessage();
    EXPECT_TRUE(GameConstants::Login.Get());
    EXPECT_TRUE(IsCurrent(ScreenName::AssetBundleDownloadScreen));
    EXPECT_EQ(raised, std::vector<std::string>{"Login:rider7"});
    // The visit log names the race selection screen with the code popup as its source, although
    // the download screen is the current one.
    EXPECT_EQ(Visits().back(), "RaceSelectionScreen<LoginOtpPopup");
}

// A refused code closes the popup, unlike a blank one, but the number stays in its field so that
// the player can log in again without retyping it.
TEST_F(LoginScreenTest, ARejectedCodeLeavesTheLoginScreenWithTheNumber) {
    LoginUntilCode();
    fake.SetReply(VERIFY_PATH, 200, R"({"status":0,"message":"Invalid OTP"})");
    EnterCode("0000");
    EXPECT_EQ(Message(), "Invalid OTP");
    EXPECT_FALSE(IsOpen(PopupName::LoginOtpPopup));
    EXPECT_TRUE(IsCurrent(ScreenName::LoginScreen));
    EXPECT_EQ(login->MobileNumberInputField->text, "9000000002");
    EXPECT_FALSE(GameConstants::Login.Get());
}

// A blank code is caught before anything is sent, and the popup stays open for another try.
TEST_F(LoginScreenTest, AnEmptyCodeKeepsThePopup) {
    LoginUntilCode();
    EnterCode("");
    EXPECT_EQ(Message(), "Please Enter OTP");
    EXPECT_TRUE(IsOpen(PopupName::LoginOtpPopup));
    EXPECT_TRUE(RequestsTo(VERIFY_PATH).empty());
}

// The phone sent here comes from the number stored at login, as the popup itself only takes a
// code. For the failed reply, any message text will do.
TEST_F(LoginScreenTest, ResendAskingForTheStoredNumberShowsTheServerText) {
    LoginUntilCode();
    fake.SetReply(RESEND_PATH, 500, "down");
    ASSERT_TRUE(driver.Click("LoginOtpPopup/Content/Resend").Ok());
    Settle();
    EXPECT_NE(Message(), "");
    EXPECT_EQ(RequestsTo(RESEND_PATH).at(0).Field("phone"), "9000000002");
}

// Leaving by Back empties the field, in contrast to a refused code, which keeps the number.
TEST_F(LoginScreenTest, BackGoesToSignUpAndClearsTheNumber) {
    Type(login->MobileNumberInputField, "9000000002");
    ASSERT_TRUE(driver.Click("LoginScreen/Content/Back").Ok());
    sim.Simulate(1);
    EXPECT_TRUE(IsCurrent(ScreenName::SignupScreen));
    EXPECT_EQ(login->MobileNumberInputField->text, "");
    EXPECT_EQ(Visits().back(), "SignupScreen<LoginScreen");
}

// Both ways out must give the same screen and the same visit entry. Each pass logs in afresh
// because the one before closed the popup.
TEST_F(LoginScreenTest, ChangeOrTheBackKeyInTheCodePopupReturnsToTheLoginScreen) {
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "back key" : "Change");
        Controller().ChangeScreen(ScreenName::LoginScreen);
        LoginUntilCode();
        if (back)
            driver.PressBack();
        else
            ASSERT_TRUE(driver.Click("LoginOtpPopup/Content/Change").Ok());
        sim.Simulate(1);
        EXPECT_FALSE(IsOpen(PopupName::LoginOtpPopup));
        EXPECT_TRUE(IsCurrent(ScreenName::LoginScreen));
        EXPECT_EQ(Visits().back(), "LoginScreen<LoginOtpPopup");
    }
}

}  // namespace
}  // namespace Korvane::UI::Tests
