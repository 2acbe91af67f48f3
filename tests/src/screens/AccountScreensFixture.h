#pragma once
// The sign-up and login screens with their code popups in one scene under a controller, from
// their real layouts, talking to the in-process HTTPS fake through a real APIManager. The
// screens they lead to are plain sample screens.
#include "api/APIManager.h"
#include "core/GameComponents.h"
#include "core/GameConstants.h"
#include "integrations/DeepLinkEventsController.h"
#include "platform/device/Connectivity.h"
#include "platform/device/DeviceInfo.h"
#include "platform/engine/BuildSettings.h"
#include "platform/engine/CapturingLogSink.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/Simulation.h"
#include "platform/http/HttpClient.h"
#include "platform/prefabs/PlatformComponents.h"
#include "platform/prefabs/SceneFiles.h"
#include "platform/sdk/AnalyticsLayer.h"
#include "platform/store/MemorySecureStore.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/UiDriver.h"
#include "platform/widgets/UiSystem.h"
#include "screens/LoginOtpPopup.h"
#include "screens/LoginScreen.h"
#include "screens/SignupOtpPopup.h"
#include "screens/SignupScreen.h"
#include "screens/TandCPopup.h"
#include "tests/platform/device/TempDataFolder.h"
#include "tests/src/api/FakeGameServer.h"
#include "tests/src/screens/StandInScreen.h"
#include "tests/support/HttpsFake.h"
#include "ui/InformationPopup.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace Korvane::UI::Tests {

inline constexpr const char* SIGNUP_PATH = "/beforeauth/signup";
inline constexpr const char* LOGIN_PATH = "/beforeauth/login";
inline constexpr const char* VERIFY_PATH = "/beforeauth/verify_otp";
inline constexpr const char* RESEND_PATH = "/beforeauth/resend_otp";

inline constexpr const char* VERIFIED_REPLY = R"({"status":1,"message":"ok","data":{
    "user_id":4711,"email":"rider@example.in","fullname":"Fast Rider","player_name":"rider7",
    "phone":"9000000001","wallet_balance":50,"referral_code":"REF1","auth_key":"key-9"}})";

inline std::string AccountSceneText() {
    return R"({"roots": [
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
    {"prefab": "ui/TermsAndConditionPopup.json"}]})";
}

inline std::optional<std::string> ReadAccountContent(const std::string& path) {
    if (path == "scenes/AccountScreensTest.json") return AccountSceneText();
    std::ifstream in(platform::DataFolder::ContentRoot() / path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class AccountScreensTest : public ::testing::Test {
protected:
    using PopupName = UISystem::PopupName;
    using ScreenName = UISystem::ScreenName;

    void SetUp() override {
        Korvane::Tests::UseFakeGameServer(fake, client);
        platform::Connectivity::SetCurrent(&network);
        platform::RegisterPlatformComponents();
        RegisterGameComponents();
        APIManager::useAPI = true;
        fake.SetReply("/beforeauth/get_cms_page", 200, R"({"status":0,"message":""})");
        signUpEvent = DeepLinkEventsController::SignUpCompleted.Subscribe(
            [this](const DeepLinkEventData& data) {
                raised.push_back("SignUp:" + data.playerName);
            });
        loginEvent = DeepLinkEventsController::LoginCompleted.Subscribe(
            [this](const DeepLinkEventData& data) {
                raised.push_back("Login:" + data.playerName);
            });
        LoadScene();
        signup = Controller().GetScreen<SignupScreen>(ScreenName::SignupScreen);
        login = Controller().GetScreen<LoginScreen>(ScreenName::LoginScreen);
        ASSERT_NE(signup, nullptr);
        ASSERT_NE(login, nullptr);
    }

    void TearDown() override {
        DeepLinkEventsController::SignUpCompleted.Unsubscribe(signUpEvent);
        DeepLinkEventsController::LoginCompleted.Unsubscribe(loginEvent);
        APIManager::useAPI = true;
        sim.engine().scenes.LoadScene("Empty");
        sim.Step(2);
        platform::Connectivity::SetCurrent(nullptr);
        platform::HttpClient::SetCurrent(nullptr);
        platform::DeviceInfo::ResetCache();
        platform::SettingsStore::SetCurrent(nullptr);
        platform::SecureStore::SetCurrent(nullptr);
    }

    void LoadScene() {
        auto registered =
            platform::SceneFiles::Register(sim.engine(), "AccountScreensTest", library);
        ASSERT_TRUE(registered) << registered.Error();
        sim.engine().scenes.Register("Empty", [](platform::Scene&) {});
        sim.engine().scenes.LoadScene("AccountScreensTest");
        sim.Step(2);
        ASSERT_NE(UISystem::ViewController::Instance, nullptr);
        ASSERT_NE(APIManager::Instance, nullptr);
    }

    UISystem::ViewController& Controller() { return *UISystem::ViewController::Instance; }
    template <typename T>
    T* Popup(PopupName name) {
        return Controller().GetPopup<T>(name);
    }
    bool IsCurrent(ScreenName name) {
        return Controller().currentView == Controller().GetScreen<UISystem::Screen>(name);
    }
    bool IsOpen(PopupName name) { return Popup<UISystem::Popup>(name)->canvas->enabled(); }

    void Settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        sim.Step();
        while (client.InFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
            sim.Step();
            std::this_thread::yield();
        }
        sim.Step(2);
    }

    std::string Message() {
        auto* info = Popup<InformationPopup>(PopupName::InformationPopup);
        if (!info->IsEnable() || !info->infoText) return {};
        return info->infoText->text;
    }

    /// Lets the message popup close itself.
    void WaitOutMessage() { sim.Simulate(InformationPopup::AUTO_CLOSE_SECONDS + 0.5); }

    std::vector<support::HttpsFake::Request> RequestsTo(const std::string& path) const {
        std::vector<support::HttpsFake::Request> out;
        for (const auto& request : fake.Requests())
            if (request.path == path) out.push_back(request);
        return out;
    }

    static std::vector<std::string> Visits() {
        std::vector<std::string> out;
        for (const nlohmann::json& record : platform::AnalyticsLayer::Recorded()) {
            if (record.value("name", "") != platform::AnalyticsLayer::SCREEN_VIEW) continue;
            const nlohmann::json& p = record["parameters"];
            out.push_back(p.value("screen_name", "") + "<" + p.value("from_screen", ""));
        }
        return out;
    }

    static void Type(platform::InputField* field, const std::string& text) {
        ASSERT_NE(field, nullptr);
        field->SetText(text);
    }

    platform::test::TempDataFolder folder;  // first: resets the build settings
    platform::ScopedLogCapture logs;
    support::HttpsFake fake;
    platform::Simulation sim;
    platform::HttpClient client{sim.engine()};
    platform::UiSystem ui{sim.engine()};
    platform::UiDriver driver{ui};
    platform::Connectivity network{platform::ServerEndpoint{}};
    platform::PrefabLibrary library{&ReadAccountContent};
    SignupScreen* signup = nullptr;
    LoginScreen* login = nullptr;
    std::vector<std::string> raised;  ///< attribution events, as "Event:playerName"
    platform::SubscriptionId signUpEvent = 0;
    platform::SubscriptionId loginEvent = 0;
};

}  // namespace Korvane::UI::Tests
