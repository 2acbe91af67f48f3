/*
 * Gives each test a running scene and ready pointers to its controller, two screens and two
 * popups. SetUp registers the component types, installs the connectivity service, loads the scene
 * and steps until it has started, and only then looks the elements up. Tests drive the scene
 * through sim and driver and switch the connection with network.
 */
#pragma once
// Test fixture part: the sample scene (data/scenes/UiSample.json) loaded into a simulated
// engine with a UI and a connectivity service of its own that never probes.
#include "core/GameComponents.h"
#include "platform/device/Connectivity.h"
#include "platform/engine/Simulation.h"
#include "platform/prefabs/PlatformComponents.h"
#include "platform/prefabs/SceneFiles.h"
#include "platform/widgets/UiDriver.h"
#include "platform/widgets/UiSystem.h"
#include "ui/InformationPopup.h"
#include "ui/UiSamplePopup.h"
#include "ui/UiSampleScreen.h"
#include "ui/ViewController.h"

#include <gtest/gtest.h>

namespace Korvane::UI::test {

class UiSampleFixture : public ::testing::Test {
protected:
    // The order of these members matters: ui is built from the engine in sim, and driver from ui.
    // They are destroyed in reverse, so neither outlives what it refers to.
    platform::Simulation sim;
    platform::UiSystem ui{sim.engine()};
    platform::UiDriver driver{ui};
    platform::Connectivity network{platform::ServerEndpoint{}};
    UISystem::ViewController* controller = nullptr;
    UiSampleScreen* home = nullptr;
    UiSampleScreen* profile = nullptr;
    UiSamplePopup* setting = nullptr;
    InformationPopup* info = nullptr;

    void SetUp() override {
        platform::RegisterPlatformComponents();
        RegisterGameComponents();
        // Only a pointer to this member is handed over, so TearDown has to withdraw it before the
        // fixture is destroyed.
        platform::Connectivity::SetCurrent(&network);
        auto registered = platform::SceneFiles::Register(sim.engine(), "UiSample");
        ASSERT_TRUE(registered) << registered.Error();
        sim.engine().scenes.LoadScene("UiSample");
        sim.Step(2);  // the load takes effect at the end of the first, the scene starts in the next
        controller = UISystem::ViewController::Instance;
        ASSERT_NE(controller, nullptr);
        home = controller->GetScreen<UiSampleScreen>(UISystem::ScreenName::HomeScreen);
        profile = controller->GetScreen<UiSampleScreen>(UISystem::ScreenName::ProfileScreen);
        setting = controller->GetPopup<UiSamplePopup>(UISystem::PopupName::SettingPopup);
        info = controller->GetPopup<InformationPopup>(UISystem::PopupName::InformationPopup);
        ASSERT_TRUE(home && profile && setting && info);
    }
    // GoogleTest also runs this after a failed assertion in SetUp, so it relies on none of the
    // looked-up pointers.
    void TearDown() override {
        network.SetSimulatedOffline(false);
        platform::Connectivity::SetCurrent(nullptr);
    }

    // Counts how often an element stands in the screen's list of visible elements. The same popup
    // can be there more than once, so a plain search would not be enough.
    static size_t Occurrences(const UISystem::Screen& screen, const UISystem::BaseUI* element) {
        return static_cast<size_t>(
            std::count(screen.visibleBaseUI.begin(), screen.visibleBaseUI.end(), element));
    }
};

}  // namespace Korvane::UI::test
