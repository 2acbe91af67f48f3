/*
 * Drives the download flow frame by frame in a simulation while the HTTP traffic runs in real
 * time. A test calls StartContent once its server is up, then LoadScene, then RunUntil with a
 * condition on the screen or the preloader. Calling StartContent again replaces the content system
 * but keeps the cache folder, which is how a later run finds earlier downloads. The connectivity,
 * settings store and content system are set as process-wide currents, so TearDown clears the two
 * that point into the fixture.
 */
#pragma once
// The download screen's tests: a scene with the controller, the real download screen layout,
// the preloader configured with the game's pack labels, and two stand-in screens for the
// targets; the packs built from data/ into a temporary folder; a content system over a cache
// of its own, talking to whatever server the test starts.
#include "api/AcceptAllCertificatesSignedWithASpecificKeyPublicKey.h"
#include "content/AssetBundlePreLoader.h"
#include "core/GameComponents.h"
#include "core/GameConstants.h"
#include "platform/assets/ContentSystem.h"
#include "platform/assets/PackBuild.h"
#include "platform/device/Connectivity.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/Simulation.h"
#include "platform/http/HttpClient.h"
#include "platform/prefabs/PlatformComponents.h"
#include "platform/prefabs/PrefabLibrary.h"
#include "platform/prefabs/SceneFiles.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SettingsStore.h"
#include "platform/widgets/UiDriver.h"
#include "platform/widgets/UiSystem.h"
#include "tests/support/ContentFiles.h"
#include "track/TrackLayers.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>

namespace Korvane::ContentTest {

namespace fs = std::filesystem;

constexpr const char* SCENE_NAME = "AssetBundleDownloadTest";
// The names in `screens` match the scene's roots, so the two sample prefabs are given the names of
// the target screens. The preloader's two keys are the labels whose packs get downloaded.
constexpr const char* SCENE = R"({"roots": [
    {"name": "ViewController", "components": [{"type": "ViewController",
      "initScreen": "AssetBundleDownloadScreen",
      "screens": ["AssetBundleDownloadScreen", "SignupScreen", "RaceSelectionScreen"],
      "screenNames": ["AssetBundleDownloadScreen", "SignupScreen", "RaceSelectionScreen"]}]},
    {"name": "Preloader", "components": [{"type": "AssetBundlePreLoader",
      "preLoadingAssetsKey": ["Themes", "Vehicles"]}]},
    {"prefab": "ui/AssetBundleDownloadScreen.json"},
    {"prefab": "ui/SampleHomeScreen.json", "name": "SignupScreen"},
    {"prefab": "ui/SampleProfileScreen.json", "name": "RaceSelectionScreen"}]})";

// Answers the path of the scene above from memory and passes other paths on to the content files,
// so the prefabs the scene names are read from there.
inline std::optional<std::string> ReadContent(const std::string& path) {
    if (path == fmt::format("scenes/{}.json", SCENE_NAME)) return std::string(SCENE);
    return support::ReadContentFile(path);
}

// Reads in binary so pack bytes arrive unchanged. A file that cannot be opened gives an empty
// string, not an error.
inline std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class DownloadSceneFixture : public ::testing::Test {
protected:
    static constexpr const char* SCREEN = "AssetBundleDownloadScreen";

    void SetUp() override {
        // The component types are registered before a scene is loaded, since the scene text refers
        // to them by name.
        platform::RegisterPlatformComponents();
        RegisterGameComponents();
        TrackLayers::Register();
        platform::Connectivity::SetCurrent(&network);
        platform::SettingsStore::SetCurrent(std::make_shared<platform::MemorySettingsStore>());
        // The random suffix keeps test processes running at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() /
                 ("korvane-content-" + std::to_string(std::random_device{}()));
        auto built = platform::PackBuild::Run(platform::DataFolder::ContentRoot(), Packs());
        ASSERT_TRUE(built.Ok()) << built.Error();
        catalog = built.Value();
    }
    void TearDown() override {
        // The current pointer is cleared before the object behind it is destroyed, and the content
        // system goes before its cache folder is removed. The error_code overload keeps a failed
        // removal from throwing.
        platform::ContentSystem::SetCurrent(nullptr);
        content.reset();
        platform::Connectivity::SetCurrent(nullptr);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    fs::path Packs() const { return folder / "content"; }
    fs::path CacheFolder() const { return folder / "cache"; }

    /// A new content system ("a run") for the server at `base` whose key is `pin`.
    void StartContent(const std::string& base, const std::string& pin) {
        // The old system is withdrawn and destroyed before the new one is built, so two systems
        // never work on the same cache folder at once.
        platform::ContentSystem::SetCurrent(nullptr);
        content.reset();
        platform::ContentSystemOptions options;
        options.baseAddress = base;
        options.cacheFolder = CacheFolder();
        options.http = &client;
        // `pin` is captured by value, so the handler can be made after the caller's string is
        // gone.
        options.certificateHandler = [pin] {
            return std::make_shared<AcceptAllCertificatesSignedWithASpecificKeyPublicKey>(
                std::vector<std::string>{pin});
        };
        content = std::make_unique<platform::ContentSystem>(sim.engine(), options);
        platform::ContentSystem::SetCurrent(content.get());
    }

    void LoadScene() {
        auto registered = platform::SceneFiles::Register(sim.engine(), SCENE_NAME, library);
        ASSERT_TRUE(registered) << registered.Error();
        sim.engine().scenes.LoadScene(SCENE_NAME);
        // The singletons are read after two frames have run; the assertions below then guard the
        // tests' direct use of both pointers.
        sim.Step(2);
        controller = UISystem::ViewController::Instance;
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(AssetBundlePreLoader::Instance, nullptr);
    }

    // Returns true as soon as `done` holds, checked before a frame is run, so a condition already
    // met costs no frame. The limit is wall-clock time because the network does not follow the
    // simulated clock; on timeout it returns false and the caller asserts on that.
    bool RunUntil(const std::function<bool()>& done, double wallSeconds = 20) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // A brief wait for the network between frames keeps the loop from spinning through
            // frames while a reply is on its way.
            client.WaitForCompletion(0.002);
            sim.Step();
        }
        return true;
    }

    // Compares the shown view with the screen registered under `name`. LoadScene must have run, as
    // `controller` is null until then.
    bool Current(UISystem::ScreenName name) const {
        return controller->currentView == controller->GetScreen<UISystem::Screen>(name);
    }
    // A failed read comes back as its error in parentheses, so the result can be streamed into an
    // assertion message without a check.
    std::string Shown(const std::string& child) const {
        auto text = driver.ReadText(fmt::format("{}/Content/{}", SCREEN, child));
        return text ? text.Value() : "(" + text.Error() + ")";
    }

    // Declared first because the members below take its engine; destruction runs in reverse, so
    // the engine outlives them.
    platform::Simulation sim;
    platform::UiSystem ui{sim.engine()};
    platform::UiDriver driver{ui};
    platform::Connectivity network{platform::ServerEndpoint{}};
    platform::HttpClient client{sim.engine()};
    platform::PrefabLibrary library{&ReadContent};
    std::unique_ptr<platform::ContentSystem> content;
    UISystem::ViewController* controller = nullptr;
    platform::ContentCatalog catalog;
    fs::path folder;
};

}  // namespace Korvane::ContentTest
