/*
 * Checks that Continue in the theme popup both closes it and moves the controller from the profile
 * screen to the home screen. The fixture loads a scene from an inline description that pulls in
 * layout files, and steps the simulation so the controller exists before the test body runs. The
 * test then clicks by widget path and reads the outcome twice, from the controller's state and
 * from what the driver reports as shown.
 */
#include "screens/ThemePopup.h"
#include "tests/support/ContentFiles.h"

#include "core/GameComponents.h"
#include "platform/device/Connectivity.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/Simulation.h"
#include "platform/prefabs/PlatformComponents.h"
#include "platform/prefabs/SceneFiles.h"
#include "platform/widgets/UiDriver.h"
#include "platform/widgets/UiSystem.h"
#include "ui/CanvasUtility.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace Korvane::UI {
namespace {

using UISystem::PopupName;
using UISystem::ScreenName;

/// Two sample screens and the theme popup under one controller; the layouts are the real ones.
constexpr const char* SCENE = R"({"roots": [
    {"name": "ViewController", "components": [{"type": "ViewController",
      "initScreen": "ProfileScreen",
      "screens": ["HomeScreen", "ProfileScreen"], "screenNames": ["HomeScreen", "ProfileScreen"],
      "popups": ["ThemePopup"], "popupNames": ["ThemePopup"]}]},
    {"prefab": "ui/SampleHomeScreen.json"},
    {"prefab": "ui/SampleProfileScreen.json"},
    {"prefab": "ui/ThemePopup.json"}]})";

// Answers the scene's own path with the inline text and passes other paths, such as
// ui/ThemePopup.json, to the content files, so one library finds both.
std::optional<std::string> Read(const std::string& path) {
    if (path == "scenes/ThemePopupTest.json") return std::string(SCENE);
    return support::ReadContentFile(path);
}

class ThemePopupTest : public ::testing::Test {
protected:
    // Declaration order matters: ui is built from sim's engine and driver from ui, and destruction
    // runs the other way round.
    platform::Simulation sim;
    platform::UiSystem ui{sim.engine()};
    platform::UiDriver driver{ui};
    platform::Connectivity network{platform::ServerEndpoint{}};
    platform::PrefabLibrary library{&Read};

    void SetUp() override {
        // The scene and its layouts refer to component types by name, so the types are registered
        // before it loads.
        platform::RegisterPlatformComponents();
        RegisterGameComponents();
        platform::Connectivity::SetCurrent(&network);
        auto registered = platform::SceneFiles::Register(sim.engine(), "ThemePopupTest", library);
        ASSERT_TRUE(registered) << registered.Error();
        sim.engine().scenes.LoadScene("ThemePopupTest");
        sim.Step(2);
        ASSERT_NE(UISystem::ViewController::Instance, nullptr);
    }
    // The current connectivity points at a member, so it is cleared before the fixture is
    // destroyed.
    void TearDown() override { platform::Connectivity::SetCurrent(nullptr); }
};

TEST_F(ThemePopupTest, ContinueClosesThePopupAndGoesHome) {
    auto* controller = UISystem::ViewController::Instance;
    auto* popup = controller->GetPopup<ThemePopup>(PopupName::ThemePopup);
    auto* profile = controller->GetScreen<UISystem::Screen>(ScreenName::ProfileScreen);
    // ProfileScreen is the scene's initScreen, so it is the view being left and must turn up as
    // previousView below.
    UISystem::CanvasUtility::ShowPopups(profile, PopupName::ThemePopup);
    sim.Step();
    ASSERT_TRUE(driver.IsShown("ThemePopup"));

    ASSERT_TRUE(driver.Click("ThemePopup/Content/Continue"));
    sim.Step();
    EXPECT_EQ(controller->currentView,
              controller->GetScreen<UISystem::Screen>(ScreenName::HomeScreen));
    EXPECT_EQ(controller->previousView, profile);
    EXPECT_FALSE(popup->isActive());
    EXPECT_FALSE(driver.IsShown("ThemePopup"));
    EXPECT_TRUE(driver.IsShown("HomeScreen"));
}

}  // namespace
}  // namespace Korvane::UI
