#pragma once
// The profile screen, its popups and the information popups in one scene under a controller,
// from their real layouts, talking to the in-process HTTPS fake through a real APIManager.
// Stores are in memory; the screens the popups lead to are plain sample screens.
#include "api/APIManager.h"
#include "core/GameComponents.h"
#include "core/GameConstants.h"
#include "integrations/AnalyticsTracker.h"
#include "platform/device/Connectivity.h"
#include "platform/device/DeviceInfo.h"
#include "platform/engine/BuildSettings.h"
#include "platform/engine/CapturingLogSink.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/http/HttpClient.h"
#include "platform/prefabs/PlatformComponents.h"
#include "platform/prefabs/SceneFiles.h"
#include "platform/sdk/AnalyticsLayer.h"
#include "platform/store/MemorySecureStore.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/UiDriver.h"
#include "platform/widgets/UiSystem.h"
#include "tests/platform/device/TempDataFolder.h"
#include "tests/src/api/FakeGameServer.h"
#include "tests/src/screens/StandInScreen.h"
#include "tests/support/HttpsFake.h"
#include "ui/CanvasUtility.h"
#include "ui/InformationPopup.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace Korvane::UI::Tests {

inline std::string ProfileSceneText() {
    return R"({"roots": [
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
    {"prefab": "ui/RulesPopup.json"}]})";
}

inline std::optional<std::string> ReadProfileContent(const std::string& path) {
    if (path == "scenes/ProfileScreensTest.json") return ProfileSceneText();
    std::ifstream in(platform::DataFolder::ContentRoot() / path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ProfileScreensTest : public ::testing::Test {
protected:
    using PopupName = UISystem::PopupName;
    using ScreenName = UISystem::ScreenName;

    void SetUp() override {
        Korvane::Tests::UseFakeGameServer(fake, client);
        platform::Connectivity::SetCurrent(&network);
        platform::RegisterPlatformComponents();
        RegisterGameComponents();
        APIManager::useAPI = true;
        // Whatever any test leaves unanswered must not fail on a missing route.
        for (const char* path : {"/afterauth/get_profile", "/afterauth/send_email_verificatio_code",
                                 "/beforeauth/get_faqs", "/beforeauth/get_support_details",
                                 "/beforeauth/get_cms_page", "/afterauth/logout"})
            fake.SetReply(path, 200, R"({"status":0,"message":""})");
    }

    void TearDown() override {
        sim.engine().scenes.LoadScene("Empty");
        sim.Step(2);
        platform::Connectivity::SetCurrent(nullptr);
        platform::HttpClient::SetCurrent(nullptr);
        platform::DeviceInfo::ResetCache();
        platform::SettingsStore::SetCurrent(nullptr);
        platform::SecureStore::SetCurrent(nullptr);
    }

    /// Loads the scene (after the test has set the store up) and ends on the lobby.
    void LoadScene() {
        auto registered =
            platform::SceneFiles::Register(sim.engine(), "ProfileScreensTest", library);
        ASSERT_TRUE(registered) << registered.Error();
        sim.engine().scenes.Register("Empty", [](platform::Scene&) {});
        sim.engine().scenes.LoadScene("ProfileScreensTest");
        sim.Step(2);
        ASSERT_NE(UISystem::ViewController::Instance, nullptr);
        ASSERT_NE(APIManager::Instance, nullptr);
    }

    UISystem::ViewController& Controller() { return *UISystem::ViewController::Instance; }
    template <typename T>
    T* Popup(PopupName name) {
        return Controller().GetPopup<T>(name);
    }
    UISystem::Screen* ScreenOf(ScreenName name) {
        return Controller().GetScreen<UISystem::Screen>(name);
    }
    bool IsCurrent(ScreenName name) { return Controller().currentView == ScreenOf(name); }

    /// Ticks until no request is in flight and the replies were handed on.
    void Settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        sim.Step();
        while (client.InFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
            sim.Step();
            std::this_thread::yield();
        }
        sim.Step(2);
    }

    /// The message popup's text while it shows, else empty.
    std::string Message() {
        auto* info = Popup<InformationPopup>(PopupName::InformationPopup);
        if (!info->IsEnable() || !info->infoText) return {};
        return info->infoText->text;
    }

    /// The label's text, or a note of why it cannot be read.
    std::string TextAt(std::string_view path) const {
        auto read = driver.ReadText(path);
        return read ? read.Value() : "<" + read.Error() + ">";
    }

    std::vector<support::HttpsFake::Request> RequestsTo(const std::string& path) const {
        std::vector<support::HttpsFake::Request> out;
        for (const auto& request : fake.Requests())
            if (request.path == path) out.push_back(request);
        return out;
    }

    /// Screen visits reported to analytics, as "to<from".
    static std::vector<std::string> Visits() {
        std::vector<std::string> out;
        for (const nlohmann::json& record : platform::AnalyticsLayer::Recorded()) {
            if (record.value("name", "") != platform::AnalyticsLayer::SCREEN_VIEW) continue;
            const nlohmann::json& p = record["parameters"];
            out.push_back(p.value("screen_name", "") + "<" + p.value("from_screen", ""));
        }
        return out;
    }

    platform::test::TempDataFolder folder;  // first: resets the build settings
    platform::ScopedLogCapture logs;
    support::HttpsFake fake;
    platform::Simulation sim;
    platform::HttpClient client{sim.engine()};
    platform::UiSystem ui{sim.engine()};
    platform::UiDriver driver{ui};
    platform::Connectivity network{platform::ServerEndpoint{}};
    platform::PrefabLibrary library{&ReadProfileContent};
};

}  // namespace Korvane::UI::Tests
