/*
 * Builds the scene for tests of signing up and logging in and records the attribution events they
 * raise. SetUp prepares a server reply and subscribes to both events before it loads the scene, so
 * nothing raised during loading is missed, and then looks up the two screens. Tests type into
 * fields, wait out messages and read the raised list, whose order is the order of the events.
 * TearDown drops the subscriptions before the base class clears up.
 */
#pragma once
// The sign-up and login screens with their code popups in one scene under a controller, from
// their real layouts, talking to the in-process HTTPS fake through a real APIManager. The
// screens they lead to are plain sample screens.
#include "integrations/DeepLinkEventsController.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Toggle.h"
#include "screens/LoginOtpPopup.h"
#include "screens/LoginScreen.h"
#include "screens/SignupOtpPopup.h"
#include "screens/SignupScreen.h"
#include "screens/TandCPopup.h"
#include "tests/src/screens/StartScreensFixture.h"

#include <string>
#include <vector>

namespace Korvane::UI::Tests {

inline constexpr const char* SIGNUP_PATH = "/beforeauth/signup";
inline constexpr const char* LOGIN_PATH = "/beforeauth/login";
inline constexpr const char* VERIFY_PATH = "/beforeauth/verify_otp";
inline constexpr const char* RESEND_PATH = "/beforeauth/resend_otp";

// The full name and the player name differ, so a test can tell which of them a screen or an event
// has used.
inline constexpr const char* VERIFIED_REPLY = R"({"status":1,"message":"ok","data":{
    "user_id":4711,"email":"rider@example.in","fullname":"Fast Rider","player_name":"rider7",
    "phone":"9000000001","wallet_balance":50,"referral_code":"REF1","auth_key":"key-9"}})";

/// The roots of the scene: the sign-up and login screens, their popups, stand-ins for the rest.
inline std::string AccountSceneRoots() {
    // A list of roots without the enclosing brackets and without a comma at the end, as LoadScene
    // takes it. Screens and their names pair up by position: Download answers to
    // AssetBundleDownloadScreen and Lobby to RaceSelectionScreen.
    return R"(
    {"name": "Services", "components": [{"type": "AnalyticsTracker"}, {"type": "APIManager"}]},
    {"name": "ViewController", "components": [{"type": "ViewController",
      "initScreen": "SignupScreen",
      "screens": ["SignupScreen", "LoginScreen", "Download", "Lobby", "Home"],
      "screenNames": ["SignupScreen", "LoginScreen", "AssetBundleDownloadScreen",
                      "RaceSelectionScreen", "HomeScreen"],
      "popups": ["InformationPopup", "SignupOtpPopup", "LoginOtpPopup", "TandCPopup",
                 "TermsAndConditionPopup"],
      "popupNames": ["InformationPopup", "SignupOtpPopup", "LoginOtpPopup", "TandCPopup",
                     "TermsAndConditionPopup"]}]},
    {"prefab": "ui/SignupScreen.json"},
    {"prefab": "ui/LoginScreen.json"},
    )" + StandInScreen("Download") +
           ",\n" + StandInScreen("Lobby") + ",\n" + StandInScreen("Home") + R"(,
    {"prefab": "ui/InformationPopup.json"},
    {"prefab": "ui/SignupOtpPopup.json"},
    {"prefab": "ui/LoginOtpPopup.json"},
    {"prefab": "ui/TandCPopup.json"},
    {"prefab": "ui/TermsAndConditionPopup.json"})";
}

class AccountScreensTest : public StartScreensTest {
protected:
    void SetUp() override {
        StartScreensTest::SetUp();
        // A refusal with an empty message is the default for the text pages; a test that wants a
        // page sets its own reply.
        fake.SetReply("/beforeauth/get_cms_page", 200, R"({"status":0,"message":""})");
        signUpEvent = DeepLinkEventsController::SignUpCompleted.Subscribe(
            [this](const DeepLinkEventData& data) {
                // With the verified reply above, the entry for a sign-up would read
                // "SignUp:rider7".
                raised.push_back("SignUp:" + data.playerName);
            });
        loginEvent = DeepLinkEventsController::LoginCompleted.Subscribe(
            [this](const DeepLinkEventData& data) {
                raised.push_back("Login:" + data.playerName);
            });
        LoadScene(AccountSceneRoots());
        ASSERT_NE(UISystem::ViewController::Instance, nullptr);
        ASSERT_NE(APIManager::Instance, nullptr);
        // Both screens belong to the loaded scene, so the pointers are good for as long as that
        // scene is.
        signup = Controller().GetScreen<SignupScreen>(ScreenName::SignupScreen);
        login = Controller().GetScreen<LoginScreen>(ScreenName::LoginScreen);
        ASSERT_NE(signup, nullptr);
        ASSERT_NE(login, nullptr);
    }

    void TearDown() override {
        // The events are static and the handlers capture this fixture, so they must be removed
        // before it is destroyed or a later event would call into a dead object.
        DeepLinkEventsController::SignUpCompleted.Unsubscribe(signUpEvent);
        DeepLinkEventsController::LoginCompleted.Unsubscribe(loginEvent);
        // Tests may switch the flag off; it is static, so it is switched on again for the next
        // one.
        APIManager::useAPI = true;
        StartScreensTest::TearDown();
    }

    /// Shown and not closing (a closing popup may still play its hide animation).
    bool IsOpen(PopupName name) { return Popup<UISystem::Popup>(name)->isActive(); }

    /// Lets the message popup close itself.
    void WaitOutMessage() { sim.Simulate(InformationPopup::AUTO_CLOSE_SECONDS + 0.5); }

    // A missing field ends this helper alone; the test itself goes on and reports its own
    // failures.
    static void Type(platform::InputField* field, const std::string& text) {
        ASSERT_NE(field, nullptr);
        field->SetText(text);
    }

    SignupScreen* signup = nullptr;
    LoginScreen* login = nullptr;
    std::vector<std::string> raised;  ///< attribution events, as "Event:playerName"
    platform::SubscriptionId signUpEvent = 0;
    platform::SubscriptionId loginEvent = 0;
};

}  // namespace Korvane::UI::Tests
