/*
 * Checks the message popup's life on a simulated clock: closing by time or by button, being shown
 * again while open, choosing its panel by orientation, and serving as the connectivity warning.
 * Closing has two stages, as callbacks run at once while the popup stays enabled until its hide
 * animation is over. Tests therefore simulate HIDE_SECONDS before they expect IsEnable to be
 * false.
 */
#include "src/ui/UiSampleFixture.h"

namespace Korvane::UI::test {
namespace {

using UISystem::ViewController;

class InformationPopupTest : public UiSampleFixture {
protected:
    static constexpr double HIDE_SECONDS = 0.5;  ///< past the layout's hide animation
    int closed = 0;
    std::function<void()> Count() {
        return [this] { ++closed; };
    }
};

TEST_F(InformationPopupTest, ClosesItselfAfterThreeSecondsAndRunsItsCallbacks) {
    // The empty callback in the middle must be skipped without stopping the one after it, so three
    // entries give a count of two.
    info->Show(home, "Saved", {Count(), nullptr, Count()});
    sim.Simulate(2.9);
    EXPECT_TRUE(info->IsEnable());
    EXPECT_EQ(closed, 0);
    // 2.9 + 0.2 = 3.1 seconds, so the two checks lie just before and just after the three-second
    // limit.
    sim.Simulate(0.2);
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(info->isActive());
    sim.Simulate(HIDE_SECONDS);
    EXPECT_FALSE(info->IsEnable());
    EXPECT_FALSE(info->PortraitPanel->activeSelf());
    // The popup must also be gone from the screen's list of visible views, which leaves the screen
    // itself as the only entry.
    EXPECT_EQ(home->visibleBaseUI, std::vector<UISystem::BaseUI*>{home});
}

TEST_F(InformationPopupTest, WithAutoHideFalseItStaysUntilTheCloseButton) {
    info->Show(home, "Read me", false, {Count()});
    sim.Simulate(10);
    EXPECT_TRUE(driver.IsShown("InformationPopup/Content/Portrait/Message"));
    EXPECT_EQ(closed, 0);
    ASSERT_TRUE(driver.Click("InformationPopup/Content/Close"));
    EXPECT_EQ(closed, 1);
    sim.Simulate(HIDE_SECONDS);
    EXPECT_FALSE(info->IsEnable());
}

TEST_F(InformationPopupTest, ReShowingReplacesTextAndCallbacksButKeepsTheWait) {
    int first = 0;
    info->Show(home, "first", {[&] { ++first; }});
    sim.Simulate(2);
    info->Show(home, "second", {Count()});
    EXPECT_EQ(driver.ReadText("InformationPopup/Content/Portrait/Message").ValueOr(""), "second");
    // This is 2 + 1.1 = 3.1 seconds after the first Show but only 1.1 after the second. With the
    // hide time added it is still 1.6, so a wait restarted by the second Show would leave the
    // popup open here.
    sim.Simulate(1.1 + HIDE_SECONDS);
    EXPECT_FALSE(info->IsEnable());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(closed, 1);
}

TEST_F(InformationPopupTest, TheLayoutFollowsTheDeviceOrientation) {
    struct Case {
        platform::ScreenOrientation orientation;
        bool portrait;
    };
    for (Case c : {Case{platform::ScreenOrientation::Portrait, true},
                   Case{platform::ScreenOrientation::PortraitUpsideDown, true},
                   Case{platform::ScreenOrientation::LandscapeLeft, false},
                   Case{platform::ScreenOrientation::LandscapeRight, false}}) {
        // Set before Show, so the test covers the panel picked on showing, not a turn of the
        // device while the popup is open.
        ui.screen().SetOrientation(c.orientation);
        info->Show(home, "turn", {});
        EXPECT_EQ(info->PortraitPanel->activeSelf(), c.portrait);
        EXPECT_EQ(info->LandscapePanel->activeSelf(), !c.portrait);
        info->OnCloseButtonClick();
    }
}

TEST_F(InformationPopupTest, TheConnectivityWarningComesWithinAFrameOnceAndGoesByItself) {
    network.SetSimulatedOffline(true);
    sim.Step();
    EXPECT_TRUE(controller->showingInternetPopup);
    EXPECT_TRUE(info->IsEnable());
    EXPECT_EQ(driver.ReadText("InformationPopup/Content/Portrait/Message").ValueOr(""),
              ViewController::NO_INTERNET_MESSAGE);
    sim.Simulate(5);  // shown without auto-close, and never stacked twice
    EXPECT_TRUE(info->IsEnable());
    EXPECT_EQ(Occurrences(*home, info), 1u);
    network.SetSimulatedOffline(false);
    sim.Step();
    EXPECT_FALSE(controller->showingInternetPopup);
    sim.Simulate(HIDE_SECONDS);
    EXPECT_FALSE(info->IsEnable());
    EXPECT_EQ(Occurrences(*home, info), 0u);
}

TEST_F(InformationPopupTest, ClosingTheConnectivityWarningLetsItComeBack) {
    network.SetSimulatedOffline(true);
    sim.Step();
    // The device is still offline when the warning is closed. Closing has to clear
    // showingInternetPopup, because that lets the next frame raise the warning again.
    info->OnCloseButtonClick();
    EXPECT_FALSE(controller->showingInternetPopup);
    sim.Step();
    EXPECT_TRUE(controller->showingInternetPopup);
    EXPECT_TRUE(info->IsEnable());
}

}  // namespace
}  // namespace Korvane::UI::test
