/*
 * Checks how SetDebugStatus switches normal log lines on and off, first by calling the action
 * directly and then through an ActionHook in a loaded scene. Both the log switch and the build
 * settings are process-wide, so the fixture clears the settings before a test and restores them
 * after it. Tests preset the switch to the opposite of the expected value where the action could
 * otherwise pass by doing nothing. Scene texts live in `files`, and LoadScene serves them to the
 * engine by path.
 */
#include "core/ActionFramework/SetDebugStatus.h"

#include "core/ActionFramework/ActionHook.h"
#include "core/GameComponents.h"
#include "platform/engine/BuildSettings.h"
#include "platform/engine/CapturingLogSink.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/prefabs/PlatformComponents.h"
#include "platform/prefabs/PrefabLibrary.h"
#include "platform/prefabs/SceneFiles.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

using Korvane::SetDebugStatus;
using platform::BuildSettings;

// Leaves the log switch and the build settings as it found them.
class SetDebugStatusTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RegisterPlatformComponents();
        Korvane::RegisterGameComponents();
        BuildSettings::Reset();
    }
    void TearDown() override {
        platform::Log::SetNormalEnabled(true);
        BuildSettings::Reset();
        // Reset leaves the settings empty, so the values saved at construction are put back one by
        // one.
        for (const auto& [key, value] : saved.items())
            BuildSettings::Set(key, value);
    }
    // Registers the files as scenes of an engine and loads `scene`.
    void LoadScene(const std::string& scene) {
        platform::PrefabLibrary library([this](const std::string& path) {
            const auto it = files.find(path);
            // A path that is not in the map is reported as absent, so these scenes cannot pull in
            // real content files.
            return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
        });
        const auto registered = platform::SceneFiles::Register(sim.engine(), scene, library);
        ASSERT_TRUE(registered) << registered.Error();
        sim.engine().scenes.LoadScene(scene);
        sim.Step();
        ASSERT_EQ(sim.engine().scenes.ActiveSceneName(), scene);
    }

    // Initialised when the fixture is constructed, which is before SetUp resets the settings;
    // filling it in SetUp after the reset would save nothing.
    const nlohmann::json saved = BuildSettings::All();
    platform::ScopedLogCapture log;
    platform::Simulation sim;
    std::map<std::string, std::string> files;
};

TEST_F(SetDebugStatusTest, SwitchesNormalLinesOffAndBackOnButNeverErrors) {
    auto* object = platform::GameObject::Create("Debug");
    auto* off = object->AddComponent<SetDebugStatus>();
    off->editorDebugStatus = true;  // only the device switch decides
    off->otherDeviceDebugStatus = false;
    off->ExecuteAction();
    platform::Log::Info("hidden line");
    platform::Log::Error("error line");
    EXPECT_FALSE(log->Contains("hidden line"));
    EXPECT_TRUE(log->Contains("error line"));

    // A second action on the same object, with both fields reversed, must undo what the first one
    // did.
    auto* on = object->AddComponent<SetDebugStatus>();
    on->editorDebugStatus = false;
    on->otherDeviceDebugStatus = true;
    on->ExecuteAction();
    platform::Log::Info("shown line");
    EXPECT_TRUE(log->Contains("shown line"));
}

TEST_F(SetDebugStatusTest, TheBuildSettingChoosesTheSwitchWhereABuildGivesIt) {
    auto* action = platform::GameObject::Create("Debug")->AddComponent<SetDebugStatus>();
    // `build` is the build setting, empty when the build gives none; `configured` is the
    // component's own field; `on` is the expected log switch.
    struct Case {
        std::optional<bool> build;
        bool configured, on;
    };
    // Without a build setting the field decides. With one, the setting wins: false beats a
    // configured true, and true beats a configured false.
    for (const Case& c : {Case{std::nullopt, true, true}, Case{std::nullopt, false, false},
                          Case{false, true, false}, Case{true, false, true}}) {
        // Clears the setting left by the previous row, so a row with no build value really has
        // none.
        BuildSettings::Reset();
        if (c.build) BuildSettings::Set(SetDebugStatus::BUILD_SETTING, *c.build);
        action->otherDeviceDebugStatus = c.configured;
        // Starts from the opposite state, so the expected value can come only from ExecuteAction.
        platform::Log::SetNormalEnabled(!c.on);
        action->ExecuteAction();
        EXPECT_EQ(platform::Log::NormalEnabled(), c.on) << c.configured;
    }
}

TEST_F(SetDebugStatusTest, ASceneFileRunsItsHookActionsInTheirOrderWhenTheSceneLoads) {
    // The hook names its actions by object path. Loud stands before Quiet in the file but after it
    // in the list, so ending with the log on shows that the list sets the order.
    files["scenes/Debug.json"] = R"({"roots": [
        {"name": "Hook", "components": [
            {"type": "ActionHook", "onCreateActions": ["Actions/Quiet", null, "Actions/Loud"]}]},
        {"name": "Actions", "children": [
            {"name": "Loud", "components": [
                {"type": "SetDebugStatus", "otherDeviceDebugStatus": true}]},
            {"name": "Quiet", "active": false, "components": [
                {"type": "SetDebugStatus", "editorDebugStatus": false,
                 "otherDeviceDebugStatus": false}]}]}]})";
    platform::Log::SetNormalEnabled(false);
    LoadScene("Debug");
    EXPECT_TRUE(platform::Log::NormalEnabled()) << "the last action wins";
    // Here the list ends with Quiet, and the log, left on by the first scene, must end up off. The
    // hook sits on the same object as one of its own actions.
    files["scenes/Reversed.json"] = R"({"roots": [
        {"name": "Loud", "components": [{"type": "SetDebugStatus"}]},
        {"name": "Quiet", "components": [
            {"type": "SetDebugStatus", "otherDeviceDebugStatus": false},
            {"type": "ActionHook", "onCreateActions": ["Loud", "Quiet"]}]}]})";
    LoadScene("Reversed");
    EXPECT_FALSE(platform::Log::NormalEnabled());
}

TEST_F(SetDebugStatusTest, AHookNamingAnObjectWithoutAnActionIsRefused) {
    // The hook names its own object, which carries no action. The mistake is reported when the
    // scene is registered, before a load.
    files["scenes/Broken.json"] = R"({"roots": [
        {"name": "Hook", "components": [{"type": "ActionHook", "onCreateActions": ["Hook"]}]}]})";
    // Built by hand because LoadScene asserts that registration succeeds, and here it must fail.
    platform::PrefabLibrary library([this](const std::string& path) {
        const auto it = files.find(path);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
    EXPECT_FALSE(platform::SceneFiles::Register(sim.engine(), "Broken", library));
}

// The splash scene of the build carries the switch: its hook object, loaded from a scene file
// of its own, sets the log as the build settings (or, without them, the scene) say.
TEST_F(SetDebugStatusTest, TheSplashSceneSwitchesTheLogAsTheBuildSays) {
    platform::PrefabLibrary content(platform::DataFolder::ContentRoot());
    const auto splash = content.ReadJson("scenes/Splash.json");
    ASSERT_TRUE(splash) << splash.Error();
    // Collects whole root objects that carry an ActionHook, so the hook keeps the components and
    // children it may refer to. Only components directly on a root are searched.
    platform::PrefabJson hooks = platform::PrefabJson::array();
    for (const auto& root : splash.Value()["roots"])
        for (const auto& component : root.value("components", platform::PrefabJson::array()))
            if (component.value("type", "") == "ActionHook") hooks.push_back(root);
    ASSERT_EQ(hooks.size(), 1u) << "one hook in the splash scene";
    // The copied root becomes a scene of its own, so the rest of the splash screen is not loaded.
    files["scenes/SplashHook.json"] = platform::PrefabJson{{"roots", hooks}}.dump();

    // SetUp cleared the build settings, so at this point the value in the scene decides.
    platform::Log::SetNormalEnabled(false);
    LoadScene("SplashHook");
    EXPECT_TRUE(platform::Log::NormalEnabled()) << "the scene's device value: on";

    ASSERT_TRUE(BuildSettings::Load(BuildSettings::DefaultBuildFile(), {}));
    ASSERT_TRUE(BuildSettings::Has(SetDebugStatus::BUILD_SETTING));
    const bool build = BuildSettings::GetBool(SetDebugStatus::BUILD_SETTING);
    // Tries the build file's value and then its opposite, so the result is shown to follow the
    // setting whatever the file holds.
    for (const bool chosen : {build, !build}) {
        BuildSettings::Set(SetDebugStatus::BUILD_SETTING, chosen);
        platform::Log::SetNormalEnabled(!chosen);
        // The scene is already registered, so it is loaded directly; loading it again creates a
        // new hook, which runs the action again.
        sim.engine().scenes.LoadScene("SplashHook");
        sim.Step();
        EXPECT_EQ(platform::Log::NormalEnabled(), chosen);
    }
}

}  // namespace
