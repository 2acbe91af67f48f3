/*
 * Fills in the sign-up form, sends it to canned server replies and follows the player through the
 * code popup to the stored profile. Most tests build on the same chain: Fill writes a form that is
 * valid unless told otherwise, Continue presses the button and waits for the reply, and
 * SignUpUntilCode does both and leaves the code popup open. Results are read from the message
 * popup, the requests recorded by the fake server, the static GameConstants and the recorded
 * events. A message has to be waited out before the next step, or it could be taken for the new
 * one.
 */
#include "tests/src/screens/AccountScreensFixture.h"

namespace Korvane::UI::Tests {
namespace {

constexpr const char* SIGNUP_SENT =
    R"({"status":1,"message":"OTP sent","data":{"phone":"9000000001"}})";

class SignupScreenTest : public AccountScreensTest {
protected:
    // The defaults pass every check, so a case names only the fields it breaks. The empty referral
    // is part of a valid form.
    struct Form {
        bool terms = true;
        std::string fullName = "Fast Rider";
        std::string playerName = "rider7";
        std::string mobile = "9000000001";
        std::string email = "rider@example.in";
        std::string referral = "";
    };

    void Fill(const Form& form) {
        // Set without notifying, because a real click on the box opens the terms popup instead of
        // just changing it.
        signup->toggle->SetIsOnWithoutNotify(form.terms);
        Type(signup->fullNameInputField, form.fullName);
        Type(signup->playerNameInputField, form.playerName);
        Type(signup->mobileNumberInputField, form.mobile);
        Type(signup->emailAddressInputField, form.email);
        Type(signup->referralInputField, form.referral);
    }

    void Continue() {
        // A failed ASSERT returns from this helper only; the calling test carries on with its next
        // line.
        ASSERT_TRUE(driver.Click("SignupScreen/Content/Continue").Ok());
        Settle();
    }

    /// A sent form with the code popup open.
    void SignUpUntilCode() {
        // The reply must be in place before Continue, as the popup opens only on status 1 with
        // data.
        fake.SetReply(SIGNUP_PATH, 200, SIGNUP_SENT);
        Fill({});
        Continue();
        ASSERT_TRUE(IsOpen(PopupName::SignupOtpPopup));
    }

    SignupOtpPopup* CodePopup() { return Popup<SignupOtpPopup>(PopupName::SignupOtpPopup); }
};

TEST_F(SignupScreenTest, TheFirstFailingCheckShowsItsMessageAndNothingIsSent) {
    struct Case {
        const char* what;
        Form form;
        const char* message;
    };
    // The checks run in the order terms, full name, player name, mobile number, e-mail present,
    // e-mail valid. Several cases leave later fields empty too: with both names missing, the full
    // name is the one asked for. A name made of spaces counts as missing.
    const Case cases[] = {
        {"everything empty, terms off",
         {.terms = false, .fullName = "", .playerName = "", .mobile = "", .email = ""},
         SignupScreen::ACCEPT_TERMS},
        {"terms off", {.terms = false}, SignupScreen::ACCEPT_TERMS},
        {"no full name", {.fullName = "", .playerName = ""}, SignupScreen::ENTER_FULL_NAME},
        {"a full name of spaces", {.fullName = "   "}, SignupScreen::ENTER_FULL_NAME},
        {"no player name", {.playerName = "", .mobile = ""}, SignupScreen::ENTER_PLAYER_NAME},
        {"no mobile number", {.mobile = "", .email = ""}, SignupScreen::ENTER_MOBILE_NUMBER},
        {"no e-mail", {.email = ""}, SignupScreen::ENTER_EMAIL},
        {"single digit before the at sign",
         {.email = "1@example.in"},
         SignupScreen::ENTER_VALID_EMAIL},
        {"one-character domain label", {.email = "rider@e.in"}, SignupScreen::ENTER_VALID_EMAIL},
        {"five-letter last label",
         {.email = "rider@example.india"},
         SignupScreen::ENTER_VALID_EMAIL},
        {"no at sign", {.email = "rider.example.in"}, SignupScreen::ENTER_VALID_EMAIL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(c.form);
        Continue();
        EXPECT_EQ(Message(), c.message);
        WaitOutMessage();
    }
    // Looked at once after all the cases: a single request from any of them would fail it.
    EXPECT_TRUE(RequestsTo(SIGNUP_PATH).empty());
    EXPECT_FALSE(IsOpen(PopupName::SignupOtpPopup));
}

TEST_F(SignupScreenTest, AcceptedAddressFormsAreSent) {
    // Status 0 keeps the form on screen with no code popup in the way, so the next address can be
    // tried. The text "Taken" comes from the server and so proves the address passed the local
    // check.
    fake.SetReply(SIGNUP_PATH, 200, R"({"status":0,"message":"Taken"})");
    // The near neighbours of the refused forms: one letter before the at sign where one digit is
    // refused, a last label in capitals, several dots, and a numeric host.
    const char* addresses[] = {"a@example.in", "ab@example.IN", "first.last@mail.example.com",
                               "rider@10.0.0.1"};
    for (const char* address : addresses) {
        SCOPED_TRACE(address);
        Fill({.email = address});
        Continue();
        EXPECT_EQ(Message(), "Taken");
        WaitOutMessage();
    }
    EXPECT_EQ(RequestsTo(SIGNUP_PATH).size(), std::size(addresses));
}

TEST_F(SignupScreenTest, AValidFormIsStoredSentAsTypedAndOpensTheCodePopup) {
    SignUpUntilCode();
    const auto sent = RequestsTo(SIGNUP_PATH);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Field("fullname"), "Fast Rider");
    EXPECT_EQ(sent[0].Field("email"), "rider@example.in");
    EXPECT_EQ(sent[0].Field("phone"), "9000000001");
    // An empty referral code is still sent.
    EXPECT_NE(sent[0].body.find("referral_code="), std::string::npos);
    EXPECT_EQ(sent[0].Field("referral_code"), "");
    // The typed values are stored when the form is sent, before any code has been verified.
    EXPECT_EQ(GameConstants::UserFullName.Get(), "Fast Rider");
    EXPECT_EQ(GameConstants::PlayerName.Get(), "rider7");
    EXPECT_EQ(GameConstants::UserMobileNumber.Get(), "9000000001");
    EXPECT_EQ(GameConstants::UserEmailAddress.Get(), "rider@example.in");
    // The number appears in the popup's own note; the reply's "OTP sent" is not shown as a message
    // on top of it.
    EXPECT_EQ(CodePopup()->noteText->text, "OTP has been sent to 9000000001");
    EXPECT_EQ(Message(), "");
    const std::vector<std::string> visits = Visits();
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was
    // recorded.
    ASSERT_FALSE(visits.empty());
    EXPECT_EQ(visits.back(), "SignupScreen<SignupOtpPopup");
}

TEST_F(SignupScreenTest, ARejectedOrFailedSignUpShowsTheServerTextAndNoPopup) {
    struct Case {
        const char* what;
        int http;
        const char* body;
        const char* message;  ///< empty: any non-empty text
    };
    // Status 1 alone is not success: without data there is no popup and the message is shown as
    // for a refusal. For the HTTP 500 the body is not JSON, so the exact text is left open and
    // only some message is required.
    const Case cases[] = {
        {"other status", 200, R"({"status":0,"message":"Mobile number already registered"})",
         "Mobile number already registered"},
        {"status 1 without data", 200, R"({"status":1,"message":"Odd"})", "Odd"},
        {"server error", 500, "oops", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.SetReply(SIGNUP_PATH, c.http, c.body);
        Fill({});
        Continue();
        if (*c.message)
            EXPECT_EQ(Message(), c.message);
        else
            EXPECT_NE(Message(), "");
        EXPECT_FALSE(IsOpen(PopupName::SignupOtpPopup));
        WaitOutMessage();
    }
}

// The server takes ten digits and nothing longer, so the fields hold no more.
TEST_F(SignupScreenTest, TheMobileNumberFieldsHoldTenCharacters) {
    // Fourteen characters go in and the first ten stay; the rest is dropped rather than the whole
    // entry being refused.
    ASSERT_TRUE(driver.Type("SignupScreen/Content/MobileNumber", "98765432101234").Ok());
    EXPECT_EQ(driver.ReadText("SignupScreen/Content/MobileNumber").Value(), "9876543210");
    Controller().ChangeScreen(ScreenName::LoginScreen);
    Settle();
    ASSERT_TRUE(driver.Type("LoginScreen/Content/MobileNumber", "98765432101234").Ok());
    EXPECT_EQ(driver.ReadText("LoginScreen/Content/MobileNumber").Value(), "9876543210");
}

TEST_F(SignupScreenTest, WithServerCallsOffContinueDoesNothing) {
    APIManager::useAPI = false;
    // The terms are off on purpose. With calls enabled this form would bring up the terms message,
    // so silence shows that the switch is tested before the form is.
    Fill({.terms = false});
    Continue();
    EXPECT_EQ(Message(), "");
    EXPECT_TRUE(fake.Requests().empty());
}

TEST_F(SignupScreenTest, TheTermsPopupSetsTheCheckBox) {
    // The click opens the popup, and the answer given there decides the box: Yes ticks it,
    // Continue clears it.
    ASSERT_TRUE(driver.Click("SignupScreen/Content/Terms/Toggle").Ok());
    sim.Step(2);
    ASSERT_TRUE(IsOpen(PopupName::TandCPopup));
    ASSERT_TRUE(driver.Click("TandCPopup/Content/Yes").Ok());
    sim.Simulate(1);
    EXPECT_TRUE(signup->toggle->isOn);
    EXPECT_FALSE(IsOpen(PopupName::TandCPopup));

    // The box is still ticked from the first round, so the unticked result further down is a real
    // change.
    ASSERT_TRUE(driver.Click("SignupScreen/Content/Terms/Toggle").Ok());
    sim.Step(2);
    ASSERT_TRUE(IsOpen(PopupName::TandCPopup));
    ASSERT_TRUE(driver.Click("TandCPopup/Content/Continue").Ok());
    sim.Simulate(1);
    EXPECT_FALSE(signup->toggle->isOn);

    // The third round opens the full terms from inside the popup and gives no answer.
    ASSERT_TRUE(driver.Click("SignupScreen/Content/Terms/Toggle").Ok());
    sim.Step(2);
    ASSERT_TRUE(driver.Click("TandCPopup/Content/Terms").Ok());
    sim.Step(2);
    EXPECT_TRUE(IsOpen(PopupName::TermsAndConditionPopup));
}

TEST_F(SignupScreenTest, AVerifiedCodeStoresTheProfileAndProceedsOnceWhenTheMessageCloses) {
    SignUpUntilCode();
    fake.SetReply(VERIFY_PATH, 200, VERIFIED_REPLY);
    Type(CodePopup()->OtpInputField, "1234");
    ASSERT_TRUE(driver.Click("SignupOtpPopup/Content/Verify").Ok());
    Settle();
    const auto sent = RequestsTo(VERIFY_PATH);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Field("otp"), "1234");
    EXPECT_EQ(Message(), "Your mobile number verified successfully");
    // The profile is stored as soon as the reply arrives, but Login stays false and no event is
    // raised until the message closes. Code that needs a finished sign-up has to go by Login, not
    // by the key.
    EXPECT_EQ(GameConstants::UserId.Get(), "4711");
    EXPECT_EQ(GameConstants::AuthKey.Get(), "key-9");
    EXPECT_EQ(GameConstants::ReferralCode.Get(), "REF1");
    EXPECT_EQ(GameConstants::UserFullName.Get(), "Fast Rider");
    EXPECT_FALSE(GameConstants::Login.Get());
    EXPECT_TRUE(raised.empty());

    // By hand before the 3 seconds: at once, and only once.
    Popup<InformationPopup>(PopupName::InformationPopup)->OnCloseButtonClick();
    sim.Step(2);
    EXPECT_TRUE(GameConstants::Login.Get());
    EXPECT_TRUE(IsCurrent(ScreenName::AssetBundleDownloadScreen));
    // Runs past the moment the message would have closed by itself. A second pass through the same
    // closing step would add a second entry to raised.
    WaitOutMessage();
    EXPECT_EQ(raised, std::vector<std::string>{"SignUp:rider7"});
}

TEST_F(SignupScreenTest, CodeChecksAndRejections) {
    SignUpUntilCode();
    // An empty code is caught locally, so no request may go out.
    ASSERT_TRUE(driver.Click("SignupOtpPopup/Content/Verify").Ok());
    Settle();
    EXPECT_EQ(Message(), "Please Enter OTP");
    EXPECT_TRUE(RequestsTo(VERIFY_PATH).empty());
    WaitOutMessage();

    fake.SetReply(VERIFY_PATH, 200, R"({"status":0,"message":"Invalid OTP"})");
    Type(CodePopup()->OtpInputField, "0000");
    ASSERT_TRUE(driver.Click("SignupOtpPopup/Content/Verify").Ok());
    Settle();
    EXPECT_EQ(Message(), "Invalid OTP");
    // A wrong code leaves the popup open for another try and stores neither the login nor a key.
    EXPECT_TRUE(IsOpen(PopupName::SignupOtpPopup));
    EXPECT_FALSE(GameConstants::Login.Get());
    EXPECT_TRUE(GameConstants::AuthKey.Get().empty());
}

TEST_F(SignupScreenTest, ResendTwiceSendsTwoRequestsAndShowsTheServerMessage) {
    SignUpUntilCode();
    fake.SetReply(RESEND_PATH, 200,
                  R"({"status":1,"message":"OTP sent again","data":{"phone":"9000000001"}})");
    ASSERT_TRUE(driver.Click("SignupOtpPopup/Content/Resend").Ok());
    Settle();
    EXPECT_EQ(Message(), "OTP sent again");
    // The first message has to be gone before the second click, which then must send again and not
    // be swallowed as a repeat.
    WaitOutMessage();
    ASSERT_TRUE(driver.Click("SignupOtpPopup/Content/Resend").Ok());
    Settle();
    const auto sent = RequestsTo(RESEND_PATH);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].Field("phone"), "9000000001");
}

TEST_F(SignupScreenTest, ChangeOrTheBackKeyClosesThePopupAndClearsTheCode) {
    // Both ways out must end in the same state, so they share one body; the flag picks the back
    // key or the button.
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "back key" : "Change");
        Controller().ChangeScreen(ScreenName::SignupScreen);
        SignUpUntilCode();
        Type(CodePopup()->OtpInputField, "12");
        if (back)
            driver.PressBack();
        else
            ASSERT_TRUE(driver.Click("SignupOtpPopup/Content/Change").Ok());
        sim.Simulate(1);
        EXPECT_FALSE(IsOpen(PopupName::SignupOtpPopup));
        EXPECT_TRUE(IsCurrent(ScreenName::SignupScreen));
        // The popup object outlives its closing, so its field can still be read. A code left in it
        // would greet the player at the next opening.
        EXPECT_EQ(CodePopup()->OtpInputField->text, "");
    }
}

TEST_F(SignupScreenTest, LeavingClearsTheFormOnlyWithoutALoginKey) {
    Fill({});
    // No key is stored at this point, so leaving empties the form.
    ASSERT_TRUE(driver.Click("SignupScreen/Content/Login").Ok());
    sim.Simulate(1);
    EXPECT_TRUE(IsCurrent(ScreenName::LoginScreen));
    EXPECT_EQ(signup->fullNameInputField->text, "");
    EXPECT_EQ(Visits().back(), "SignupScreen<LoginScreen");

    Controller().ChangeScreen(ScreenName::SignupScreen);
    sim.Simulate(1);
    // With a key stored the form is kept. Leaving through the controller this time, not the
    // button, shows that the rule hangs on leaving the screen and not on the Login click.
    GameConstants::AuthKey = "key-1";
    Fill({});
    Controller().ChangeScreen(ScreenName::LoginScreen);
    sim.Simulate(1);
    EXPECT_EQ(signup->fullNameInputField->text, "Fast Rider");
}

}  // namespace
}  // namespace Korvane::UI::Tests
