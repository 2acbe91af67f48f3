#pragma once
// The profile screen, its popups and the information popups in one scene under a controller,
// from their real layouts, talking to the in-process HTTPS fake through a real APIManager.
// Stores are in memory; the screens the popups lead to are plain sample screens.
#include "platform/engine/GameObject.h"
#include "platform/widgets/Button.h"
#include "tests/src/screens/StartScreensFixture.h"
#include "ui/CanvasUtility.h"

#include <string>

namespace Korvane::UI::Tests {

/// The roots of the scene: the profile, its popups, the information popups, stand-ins.
inline std::string ProfileSceneRoots() {
    return R"(
    {"name": "Services", "components": [{"type": "AnalyticsTracker"}, {"type": "APIManager"}]},
    {"name": "ViewController", "components": [{"type": "ViewController",
      "initScreen": "HomeScreen",
      "screens": ["ProfileScreen", "Lobby", "Signup", "CreateRace", "Home"],
      "screenNames": ["ProfileScreen", "RaceSelectionScreen", "SignupScreen", "CreateRaceScreen",
                      "HomeScreen"],
      "popups": ["InformationPopup", "EmailOtpPopup", "AvatarPopup", "SettingPopup", "LogoutPopup",
                 "FAQPopup", "ContactUsPopup", "TermsAndConditionPopup", "RulesPopup"],
      "popupNames": ["InformationPopup", "EmailOTPPopup", "AvatarPopup", "SettingPopup",
                     "LogoutPopup", "FAQPopup", "ContactUsPopup", "TermsAndConditionPopup",
                     "RulesPopup"]}]},
    {"prefab": "ui/ProfileScreen.json"},
    )" + StandInScreen("Lobby") +
           ",\n" + StandInScreen("Signup") + ",\n" + StandInScreen("CreateRace") + ",\n" +
           StandInScreen("Home") + R"(,
    {"prefab": "ui/InformationPopup.json"},
    {"prefab": "ui/EmailOtpPopup.json"},
    {"prefab": "ui/AvatarPopup.json"},
    {"prefab": "ui/SettingPopup.json"},
    {"prefab": "ui/LogoutPopup.json"},
    {"prefab": "ui/FAQPopup.json"},
    {"prefab": "ui/ContactUsPopup.json"},
    {"prefab": "ui/TermsAndConditionPopup.json"},
    {"prefab": "ui/RulesPopup.json"})";
}

class ProfileScreensTest : public StartScreensTest {
protected:
    void SetUp() override {
        StartScreensTest::SetUp();
        // Whatever any test leaves unanswered must not fail on a missing route.
        for (const char* path : {"/afterauth/get_profile", "/afterauth/send_email_verificatio_code",
                                 "/beforeauth/get_faqs", "/beforeauth/get_support_details",
                                 "/beforeauth/get_cms_page", "/afterauth/logout"})
            fake.SetReply(path, 200, R"({"status":0,"message":""})");
    }

    /// Loads the scene (after the test has set the store up) and ends on the home screen.
    void LoadScene() {
        StartScreensTest::LoadScene(ProfileSceneRoots());
        ASSERT_NE(UISystem::ViewController::Instance, nullptr);
        ASSERT_NE(APIManager::Instance, nullptr);
    }
};

}  // namespace Korvane::UI::Tests
