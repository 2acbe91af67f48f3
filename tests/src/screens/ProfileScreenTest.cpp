/*
 * Tests the profile screen with its email code and avatar popups against a fake server. Opening
 * the profile requests the account, and a successful reply is written both to the global constants
 * and to the screen's labels; edits travel the other way, stored when typed and sent on Continue.
 * The popups report back through those same constants, which the profile reads when it shows
 * again. SetUp therefore fills the constants with old values before loading the scene, so a test
 * can tell a stored reply from what was there before.
 */
#include "screens/AvatarPopup.h"
#include "screens/EmailOtpPopup.h"
#include "screens/ProfileScreen.h"
#include "tests/src/screens/ProfileScreensFixture.h"

#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"

namespace Korvane::UI::Tests {
namespace {

// The name, email and key differ from the ones SetUp stores, so finding these values afterwards
// proves that they came from the reply.
constexpr const char* PROFILE_REPLY = R"({"status":1,"message":"ok","data":{
    "user_id":12345,"web_token":"wt-9","email":"rider@example.in","fullname":"Fast Rider",
    "player_name":"rider7","phone":"9000000001","wallet_balance":50.5,"winning_balance":20,
    "usable_balance":30.5,"referral_code":"REF1","auth_key":"key-2",
    "races":{"total":12,"win":7,"lose":5}}})";

class ProfileScreenTest : public ProfileScreensTest {
protected:
    ProfileScreen* profile = nullptr;
    EmailOtpPopup* emailPopup = nullptr;
    AvatarPopup* avatarPopup = nullptr;

    void SetUp() override {
        ProfileScreensTest::SetUp();
        GameConstants::Login = true;
        GameConstants::AuthKey = "key-1";
        GameConstants::UserFullName = "Old Name";
        GameConstants::UserEmailAddress = "old@example.in";
        LoadScene();
        profile = Controller().GetScreen<ProfileScreen>(ScreenName::ProfileScreen);
        emailPopup = Popup<EmailOtpPopup>(PopupName::EmailOTPPopup);
        avatarPopup = Popup<AvatarPopup>(PopupName::AvatarPopup);
        ASSERT_NE(profile, nullptr);
        // The layout leaves the profile's list to the scene.
        profile->popupViews = {{emailPopup, PopupName::EmailOTPPopup},
                               {avatarPopup, PopupName::AvatarPopup}};
        // Both lists have to match, because the popup stores a bare index and the profile uses it
        // to look up its own picture: index 3 means a3.png in either place.
        profile->avatarSprites = {"a0.png", "a1.png", "a2.png", "a3.png"};
        avatarPopup->avatarSprites = profile->avatarSprites;
    }

    // The reply is set before the screen changes, since showing the profile is what sends the
    // request. The helper answers with HTTP 200; a test that needs another status sets it
    // afterwards and opens the screen again.
    void OpenProfile(const std::string& reply = PROFILE_REPLY) {
        fake.SetReply("/afterauth/get_profile", 200, reply);
        Controller().ChangeScreen(ScreenName::ProfileScreen);
        Settle();
    }
};

TEST_F(ProfileScreenTest, ShowsAndStoresTheServerProfile) {
    OpenProfile();
    EXPECT_EQ(RequestsTo("/afterauth/get_profile").size(), 1u);
    EXPECT_EQ(GameConstants::UserId.Get(), "12345");
    EXPECT_EQ(GameConstants::UserFullName.Get(), "Fast Rider");
    EXPECT_EQ(GameConstants::AuthKey.Get(), "key-2");
    EXPECT_EQ(GameConstants::CustomerSupportWebToken.Get(), "wt-9");
    EXPECT_FLOAT_EQ(GameConstants::UsableBalance, 30.5f);
    EXPECT_FLOAT_EQ(GameConstants::LoseBattle, 5.0f);
    EXPECT_EQ(TextAt("ProfileScreen/Content/PlayerName"), "rider7");
    EXPECT_EQ(TextAt("ProfileScreen/Content/Header/PlayerNameForUI"), "rider7");
    EXPECT_EQ(TextAt("ProfileScreen/Content/MobileNumber"), "9000000001");
    EXPECT_EQ(TextAt("ProfileScreen/Content/Stats/TotalWin"), "7");
    EXPECT_EQ(TextAt("ProfileScreen/Content/Stats/TotalGame"), "12");
    EXPECT_EQ(profile->FullName->text, "Fast Rider");
    EXPECT_EQ(profile->EmailAddress->text, "rider@example.in");
    EXPECT_EQ(Message(), "");
}

TEST_F(ProfileScreenTest, AProfileReplyThatIsNoSuccessShowsItsMessageAndStoresNothing) {
    struct Case {
        const char* what;
        int httpStatus;
        std::string body;
        std::string message;  ///< empty: check only that a message shows
    };
    // The reply with the other status contains a full name, "X", which must not reach the stored
    // account.
    const Case cases[] = {
        {"no record", 200, "<html>", ProfileScreen::PROFILE_NOT_RETRIEVED},
        {"other status", 200, R"({"status":0,"message":"Try later","data":{"fullname":"X"}})",
         "Try later"},
        {"no data", 200, R"({"status":1,"message":"Nothing"})", "Nothing"},
        {"transport failure", 500, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Closing the message and restoring the old name give each case the same start, so neither
        // can be left over from the case before.
        Popup<InformationPopup>(PopupName::InformationPopup)->Disable();
        GameConstants::UserFullName = "Old Name";
        // The profile is opened twice: once with the body under HTTP 200, then with the case's own
        // status. The stored name is checked after both, so neither answer may have changed it,
        // including the empty body under 200 in the last case.
        OpenProfile(c.body);
        fake.SetReply("/afterauth/get_profile", c.httpStatus, c.body);
        Controller().ChangeScreen(ScreenName::ProfileScreen);
        Settle();
        if (c.message.empty())
            EXPECT_NE(Message().find("500"), std::string::npos) << Message();
        else
            EXPECT_EQ(Message(), c.message);
        EXPECT_EQ(GameConstants::UserFullName.Get(), "Old Name");
        EXPECT_TRUE(IsCurrent(ScreenName::ProfileScreen));
    }
}

TEST_F(ProfileScreenTest, ContinueWithoutAnEditGoesToTheLobbyWithoutARequest) {
    // The reply fills the input fields from code. That must not count as an edit, or Continue
    // would send an update here.
    OpenProfile();
    auto clicked = driver.Click("ProfileScreen/Content/Continue");
    ASSERT_TRUE(clicked) << clicked.Error();
    Settle();
    EXPECT_TRUE(IsCurrent(ScreenName::RaceSelectionScreen));
    EXPECT_TRUE(RequestsTo("/afterauth/update_profile").empty());
    EXPECT_EQ(Visits().back(), "RaceSelectionScreen<ProfileScreen");
}

TEST_F(ProfileScreenTest, AnEditedNameIsStoredAtOnceAndSentOnContinue) {
    OpenProfile();
    fake.SetReply("/afterauth/update_profile", 200, R"({"status":0,"message":"Name taken"})");
    ASSERT_TRUE(driver.Type("ProfileScreen/Content/FullName", "New Rider"));
    // The name is already stored before Continue is pressed or any update is sent.
    EXPECT_EQ(GameConstants::UserFullName.Get(), "New Rider");
    EXPECT_TRUE(profile->inputFieldChange);

    ASSERT_TRUE(driver.Click("ProfileScreen/Content/Continue"));
    Settle();
    auto sent = RequestsTo("/afterauth/update_profile");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Field("fullname"), "New Rider");
    // The key is the one from the profile reply, not the "key-1" from SetUp, so requests after a
    // profile load use the refreshed key.
    EXPECT_EQ(sent[0].Field("auth_key"), "key-2");
    // A refused update keeps the edit, so the next Continue tries again.
    EXPECT_EQ(Message(), "Name taken");
    EXPECT_TRUE(IsCurrent(ScreenName::ProfileScreen));
    EXPECT_TRUE(profile->inputFieldChange);
    EXPECT_EQ(GameConstants::UserFullName.Get(), "New Rider");

    fake.SetReply("/afterauth/update_profile", 200,
                  R"({"status":1,"message":"ok","data":{"fullname":"New Rider"}})");
    // The handler is called directly because the refusal message has not been closed. The edit
    // flag is still set from the first try, so no new typing is needed for a second request to go
    // out.
    profile->OnContinueButton();
    Settle();
    EXPECT_EQ(RequestsTo("/afterauth/update_profile").size(), 2u);
    EXPECT_TRUE(IsCurrent(ScreenName::RaceSelectionScreen));
    EXPECT_EQ(Visits().back(), "RaceSelectionScreen<ProfileScreen");
}

TEST_F(ProfileScreenTest, ANameTypedBeforeTheProfileReplyArrivesIsKept) {
    fake.SetReply("/afterauth/get_profile", 200, PROFILE_REPLY);
    Controller().ChangeScreen(ScreenName::ProfileScreen);
    sim.Step();  // the request is out, its reply not handed on yet
    // The reply still to come holds "Fast Rider". Typing now, between request and reply, must win
    // over it both in the field and in the later update.
    ASSERT_TRUE(driver.Type("ProfileScreen/Content/FullName", "Typed Early"));
    Settle();
    EXPECT_EQ(driver.ReadText("ProfileScreen/Content/FullName").Value(), "Typed Early");
    fake.SetReply("/afterauth/update_profile", 200,
                  R"({"status":1,"message":"ok","data":{"fullname":"Typed Early"}})");
    ASSERT_TRUE(driver.Click("ProfileScreen/Content/Continue"));
    Settle();
    auto sent = RequestsTo("/afterauth/update_profile");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Field("fullname"), "Typed Early");
}

TEST_F(ProfileScreenTest, ANameTypedIsSentEvenWhenAnotherReplyStoresTheAccountAfterIt) {
    OpenProfile();
    ASSERT_TRUE(driver.Type("ProfileScreen/Content/FullName", "Typed Then Overwritten"));
    // Replacing the constant after the typing separates the two possible sources: Continue has to
    // send what is in the input field and not what is stored.
    GameConstants::UserFullName = "Server Name";  // the lobby's late automatic login
    fake.SetReply("/afterauth/update_profile", 200,
                  R"({"status":1,"message":"ok","data":{"fullname":"Typed Then Overwritten"}})");
    ASSERT_TRUE(driver.Click("ProfileScreen/Content/Continue"));
    Settle();
    auto sent = RequestsTo("/afterauth/update_profile");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Field("fullname"), "Typed Then Overwritten");
    // The stored name ends up as the typed one again, so the overwritten value does not survive
    // the update.
    EXPECT_EQ(std::string(GameConstants::UserFullName), "Typed Then Overwritten");
}

TEST_F(ProfileScreenTest, AnUnreadableUpdateReplyShowsItsOwnMessage) {
    OpenProfile();
    fake.SetReply("/afterauth/update_profile", 200, "not json");
    driver.Type("ProfileScreen/Content/FullName", "New Rider");
    profile->OnContinueButton();
    Settle();
    EXPECT_EQ(Message(), ProfileScreen::PROFILE_NOT_UPDATED);
    EXPECT_TRUE(IsCurrent(ScreenName::ProfileScreen));
}

TEST_F(ProfileScreenTest, TheEmailStateDecidesButtonMarkerAndEditing) {
    for (const bool verified : {false, true}) {
        SCOPED_TRACE(verified);
        // The profile reply says nothing about verification, so the state comes from this flag,
        // which has to be set before the screen opens. Unverified shows the button and lets the
        // email be edited; verified shows the marker and makes the field read-only.
        GameConstants::EmailVerified = verified;
        OpenProfile();
        EXPECT_EQ(profile->emailVerifiedObject->activeSelf(), verified);
        EXPECT_EQ(profile->emailVerificationButton->gameObject().activeSelf(), !verified);
        EXPECT_EQ(profile->EmailAddress->readOnly, verified);
    }
}

TEST_F(ProfileScreenTest, TheVerifyButtonSendsACodeAndShowsTheServerMessage) {
    OpenProfile();
    fake.SetReply("/afterauth/send_email_verificatio_code", 200,
                  R"({"status":1,"message":"Code sent","data":{"email":"rider@example.in"}})");
    ASSERT_TRUE(driver.Click("ProfileScreen/Content/VerifyEmail"));
    Settle();
    auto sent = RequestsTo("/afterauth/send_email_verificatio_code");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Field("email"), "rider@example.in");
    EXPECT_EQ(Message(), "Code sent");
}

TEST_F(ProfileScreenTest, TheEmailCodePopupSendsACodeWhenItOpensAndChecksTheCode) {
    OpenProfile();
    fake.SetReply("/afterauth/send_email_verificatio_code", 200,
                  R"({"status":1,"message":"Code sent","data":{"email":"rider@example.in"}})");
    profile->OpenPopup(PopupName::EmailOTPPopup);
    Settle();
    EXPECT_EQ(RequestsTo("/afterauth/send_email_verificatio_code").size(), 1u);
    // Here the popup shows its own notice, whereas the profile's verify button shows the server's
    // "Code sent" for the same reply.
    EXPECT_EQ(Message(), EmailOtpPopup::CODE_SENT_NOTICE);
    EXPECT_EQ(Visits().back(), "EmailOTPPopup<ProfileScreen");

    // No code has been entered yet, so this try must stop at the popup without a request.
    emailPopup->OnVerifyButton();
    Settle();
    EXPECT_EQ(Message(), EmailOtpPopup::ENTER_OTP);
    EXPECT_TRUE(RequestsTo("/afterauth/verify_email").empty());

    // A refused code leaves the account unverified and the popup usable for another try.
    fake.SetReply("/afterauth/verify_email", 200, R"({"status":0,"message":"Wrong code"})");
    emailPopup->OtpInputField->SetText("1111");
    emailPopup->OnVerifyButton();
    Settle();
    EXPECT_EQ(Message(), "Wrong code");
    EXPECT_FALSE(GameConstants::EmailVerified);

    fake.SetReply("/afterauth/verify_email", 200,
                  R"({"status":1,"message":"ok","data":{"phone":"9000000001"}})");
    emailPopup->OtpInputField->SetText("2222");
    emailPopup->OnVerifyButton();
    Settle();
    auto checked = RequestsTo("/afterauth/verify_email");
    // Two requests, for 1111 and 2222: the empty try before them was not sent.
    ASSERT_EQ(checked.size(), 2u);
    EXPECT_EQ(checked[1].Field("otp"), "2222");
    EXPECT_EQ(checked[1].Field("email"), "rider@example.in");
    EXPECT_EQ(Message(), EmailOtpPopup::EMAIL_VERIFIED);
    // Acknowledged: the flag is set and the profile shows again, now verified.
    Popup<InformationPopup>(PopupName::InformationPopup)->OnCloseButtonClick();
    Settle();
    EXPECT_TRUE(GameConstants::EmailVerified);
    EXPECT_TRUE(IsCurrent(ScreenName::ProfileScreen));
    EXPECT_FALSE(emailPopup->isActive());
    EXPECT_FALSE(profile->emailVerificationButton->gameObject().activeSelf());
}

TEST_F(ProfileScreenTest, TheBackKeyClosesTheCodePopupAndLeavesTheProfileShown) {
    OpenProfile();
    profile->OpenPopup(PopupName::EmailOTPPopup);
    Settle();
    // Going back without a code returns to the profile and not to the lobby.
    driver.PressBack();
    sim.Step(2);
    EXPECT_FALSE(emailPopup->isActive());
    EXPECT_TRUE(IsCurrent(ScreenName::ProfileScreen));
}

TEST_F(ProfileScreenTest, AvatarStepsWrapAtBothEnds) {
    struct Case {
        int start;
        bool next;
        int expected;
    };
    // With four pictures the valid indexes are 0 to 3. Previous from 0 wraps to 3 and Next from 3
    // wraps to 0, while a step such as 2 to 3 just moves by one.
    const Case cases[] = {{0, false, 3}, {1, false, 0}, {3, false, 2},
                          {3, true, 0},  {0, true, 1},  {2, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << (c.next ? " next" : " previous"));
        avatarPopup->currentAvatarIndex = c.start;
        if (c.next)
            avatarPopup->OnNextButton();
        else
            avatarPopup->OnPreviousButton();
        EXPECT_EQ(avatarPopup->currentAvatarIndex, c.expected);
        EXPECT_EQ(avatarPopup->avatarImage->sprite, avatarPopup->avatarSprites[c.expected]);
    }
}

TEST_F(ProfileScreenTest, SelectingAnAvatarStoresItAndRefreshesTheProfile) {
    OpenProfile();
    profile->OpenPopup(PopupName::AvatarPopup);
    sim.Step();
    // One step back from the first picture wraps to the last, which is why index 3 and a3.png are
    // expected after selecting.
    ASSERT_TRUE(driver.Click("AvatarPopup/Content/Previous"));
    ASSERT_TRUE(driver.Click("AvatarPopup/Content/Select"));
    sim.Step();
    EXPECT_EQ(GameConstants::CurrentAvatar, 3);
    // The profile's picture changes without a new opening of the screen by the test, so selecting
    // has to refresh it.
    EXPECT_EQ(profile->ProfilePicture->sprite, "a3.png");
    EXPECT_FALSE(avatarPopup->isActive());
    EXPECT_TRUE(IsCurrent(ScreenName::ProfileScreen));
}

TEST_F(ProfileScreenTest, AvatarContinueGoesToTheLobby) {
    OpenProfile();
    profile->OpenPopup(PopupName::AvatarPopup);
    sim.Step();
    // Unlike Select, Continue skips the profile and goes straight to the lobby, with the popup
    // recorded as the place the player came from.
    ASSERT_TRUE(driver.Click("AvatarPopup/Content/Continue"));
    sim.Step();
    EXPECT_TRUE(IsCurrent(ScreenName::RaceSelectionScreen));
    EXPECT_EQ(Visits().back(), "RaceSelectionScreen<AvatarPopup");
}

}  // namespace
}  // namespace Korvane::UI::Tests
