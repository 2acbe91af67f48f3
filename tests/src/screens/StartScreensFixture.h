#pragma once
// A scene built for each test from the game's layouts and plain stand-in screens, with a
// real APIManager talking to the in-process HTTPS fake, in-memory stores and a connectivity
// service that never probes. The account and profile fixtures build on it.
#include "api/APIManager.h"
#include "core/GameComponents.h"
#include "core/GameConstants.h"
#include "integrations/AnalyticsTracker.h"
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
#include "platform/widgets/Text.h"
#include "platform/widgets/UiDriver.h"
#include "platform/widgets/UiSystem.h"
#include "tests/platform/device/TempDataFolder.h"
#include "tests/src/api/FakeGameServer.h"
#include "tests/src/screens/StandInScreen.h"
#include "tests/support/ContentFiles.h"
#include "tests/support/HttpsFake.h"
#include "ui/InformationPopup.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane::UI::Tests {

class StartScreensTest : public ::testing::Test {
protected:
    using PopupName = UISystem::PopupName;
    using ScreenName = UISystem::ScreenName;
    static constexpr const char* SCENE = "StartScreensTest";

    void SetUp() override {
        Korvane::Tests::UseFakeGameServer(fake, client);
        platform::Connectivity::SetCurrent(&network);
        platform::RegisterPlatformComponents();
        RegisterGameComponents();
        APIManager::useAPI = true;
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

    /// Loads a scene of these roots (JSON objects separated by commas) and lets it start.
    void LoadScene(const std::string& roots) {
        sceneText = R"({"roots": [)" + roots + "]}";
        auto registered = platform::SceneFiles::Register(sim.engine(), SCENE, library);
        ASSERT_TRUE(registered) << registered.Error();
        sim.engine().scenes.Register("Empty", [](platform::Scene&) {});
        sim.engine().scenes.LoadScene(SCENE);
        sim.Step(2);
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

    /// Ticks until no request is in flight and the replies were handed on. A frame is ticked
    /// only when a reply is ready, so simulated time barely moves while the fake answers.
    void Settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        sim.Step();
        while (client.InFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
            client.WaitForCompletion(1.0);
            sim.Step();
        }
        sim.Step(2);
    }

    /// The message popup's text while it shows, else empty.
    std::string Message() {
        auto* info = Controller().GetPopup<InformationPopup>(PopupName::InformationPopup);
        if (!info || !info->IsEnable() || !info->infoPortraitText) return {};
        return info->infoPortraitText->text;
    }

    size_t RequestCount(const std::string& path) const { return RequestsTo(path).size(); }

    std::vector<support::HttpsFake::Request> RequestsTo(const std::string& path) const {
        std::vector<support::HttpsFake::Request> out;
        for (const auto& request : fake.Requests())
            if (request.path == path) out.push_back(request);
        return out;
    }

    /// The label's text, or a note of why it cannot be read.
    std::string TextAt(std::string_view path) const {
        auto read = driver.ReadText(path);
        return read ? read.Value() : "<" + read.Error() + ">";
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
    std::string sceneText;
    platform::PrefabLibrary library{[this](const std::string& path) -> std::optional<std::string> {
        if (path == fmt::format("scenes/{}.json", SCENE)) return sceneText;
        return support::ReadContentFile(path);
    }};
};

}  // namespace Korvane::UI::Tests
