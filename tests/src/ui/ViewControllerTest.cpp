/*
 * Checks how a controller changes screens and how popups stack above them, using the screens and
 * popups of the shared fixture. A screen's visibleBaseUI list starts with the screen itself and
 * gains an entry for a popup shown over it; sorting orders rise along that list, and hiding a
 * popup takes an entry off again. A change of screen moves the old currentView into previousView.
 * State fields are checked right after a call, whereas the tests step the simulation once after a
 * change before asking the driver what is drawn.
 */
#include "src/ui/UiSampleFixture.h"
#include "ui/CanvasUtility.h"

#include "platform/engine/CapturingLogSink.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"

#include <stdexcept>

namespace Korvane::UI::test {
namespace {

using UISystem::CanvasUtility;
using UISystem::PopupName;
using UISystem::ScreenName;

using ViewControllerTest = UiSampleFixture;

TEST_F(ViewControllerTest, SceneStartShowsOnlyTheInitialScreen) {
    EXPECT_EQ(controller->currentView, home);
    EXPECT_EQ(controller->previousView, nullptr);
    EXPECT_TRUE(driver.IsShown("HomeScreen"));
    for (const char* hidden : {"ProfileScreen", "SettingPopup", "InformationPopup"})
        EXPECT_FALSE(driver.IsShown(hidden)) << hidden;
    EXPECT_EQ(ui.screen().orientation(), platform::ScreenOrientation::Portrait);
}

TEST_F(ViewControllerTest, TwoPopupsAreDrawnEachOneAboveTheLast) {
    // With the screen at 4, the first popup gets 5 and the second 6. The screen's own canvas stays
    // at 4, as the driver's description shows, yet its GetSortingOrder answers 6, the top of its
    // stack.
    home->SetSortingOrder(4);
    CanvasUtility::ShowPopups(home, home->popupViews, PopupName::SettingPopup);
    info->Show(home, "second", {});
    EXPECT_EQ(setting->GetSortingOrder(), 5);
    EXPECT_EQ(info->GetSortingOrder(), 6);
    EXPECT_EQ(home->GetSortingOrder(), 6);
    ASSERT_EQ(home->visibleBaseUI.size(), 3u);
    EXPECT_EQ(home->visibleBaseUI[1], setting);
    EXPECT_EQ(home->visibleBaseUI[2], info);
    sim.Step();
    EXPECT_EQ(driver.DescribeShown(), "HomeScreen (4), SettingPopup (5), InformationPopup (6)");
}

TEST_F(ViewControllerTest, TheSamePopupTwiceIsStackedTwiceAndShownOnce) {
    CanvasUtility::ShowPopups(home, home->popupViews, PopupName::SettingPopup);
    // The number of orientation requests serves as a trace of a full show: if the second call went
    // through, it would grow.
    const size_t requests = ui.screen().requests().size();
    CanvasUtility::ShowPopups(home, home->popupViews, PopupName::SettingPopup);
    EXPECT_EQ(Occurrences(*home, setting), 2u);
    // Already active: the second show does nothing, not even the orientation request.
    EXPECT_EQ(ui.screen().requests().size(), requests);
    // Hide takes off one entry, not every entry of the popup: two become one, although the popup
    // itself is already inactive.
    setting->Hide();
    EXPECT_EQ(Occurrences(*home, setting), 1u);
    EXPECT_FALSE(setting->isActive());
}

TEST_F(ViewControllerTest, ChangeScreenToTheCurrentScreenShowsItAgainWithoutItsPopups) {
    CanvasUtility::ShowPopups(home, home->popupViews, PopupName::SettingPopup);
    ASSERT_TRUE(setting->isActive());
    // Asking for the current screen is not a no-op. It runs as a normal change, so previousView
    // also becomes home and the stack shrinks back to the screen alone.
    controller->ChangeScreen(ScreenName::HomeScreen);
    EXPECT_EQ(controller->currentView, home);
    EXPECT_EQ(controller->previousView, home);
    EXPECT_TRUE(home->isActive());
    EXPECT_FALSE(setting->isActive());
    EXPECT_EQ(home->visibleBaseUI, std::vector<UISystem::BaseUI*>{home});
    sim.Step();
    EXPECT_TRUE(driver.IsShown("HomeScreen"));
    EXPECT_FALSE(driver.IsShown("SettingPopup"));
}

TEST_F(ViewControllerTest, AChangeToAMissingScreenIsLoggedAndTheCurrentScreenStays) {
    // Leaving the initial screen first makes the later checks meaningful: a failed change that
    // fell back to home or overwrote previousView would now be noticed.
    controller->ChangeScreen(ScreenName::ProfileScreen);
    auto sink = std::make_shared<platform::CapturingLogSink>();
    // The sink listens only during the three failing calls. RemoveSink takes the raw pointer, and
    // the shared pointer held here keeps the captured messages readable afterwards.
    platform::Log::AddSink(sink);
    EXPECT_FALSE(controller->ChangeScreen(ScreenName::LoginScreen));
    EXPECT_FALSE(controller->ShowPopup(PopupName::BonusPopup));
    EXPECT_FALSE(controller->HidePopup(PopupName::BonusPopup));
    platform::Log::RemoveSink(sink.get());
    EXPECT_TRUE(sink->Contains("screen LoginScreen is not in the controller's list"));
    EXPECT_TRUE(sink->Contains("popup BonusPopup is not in the controller's list"));
    EXPECT_EQ(controller->currentView, profile);
    EXPECT_EQ(controller->previousView, home);
    EXPECT_TRUE(profile->isActive());
    sim.Step();
    EXPECT_TRUE(driver.IsShown("ProfileScreen"));
    // A known screen still changes, and the lookups that return an element still refuse.
    EXPECT_TRUE(controller->ChangeScreen(ScreenName::HomeScreen));
    EXPECT_EQ(controller->currentView, home);
    EXPECT_THROW(controller->GetPopup<UISystem::Popup>(PopupName::FAQPopup), std::out_of_range);
    EXPECT_THROW(controller->GetScreen<UISystem::Screen>(ScreenName::LoginScreen),
                 std::out_of_range);
}

TEST_F(ViewControllerTest, APopupMissingFromAScreensListIsLoggedAndNothingOpens) {
    auto sink = std::make_shared<platform::CapturingLogSink>();
    platform::Log::AddSink(sink);
    // The popup exists and home can open it, but the profile screen's own list lacks it. The
    // lookup therefore depends on the list passed in, not on what the scene contains.
    CanvasUtility::ShowPopups(profile, profile->popupViews, PopupName::SettingPopup);
    platform::Log::RemoveSink(sink.get());
    EXPECT_TRUE(sink->Contains("SettingPopup Could not be found in given list"));
    EXPECT_FALSE(setting->isActive());
    EXPECT_THROW(CanvasUtility::GetPopup<UISystem::Popup>(profile->popupViews, PopupName::FAQPopup),
                 std::out_of_range);
}

TEST_F(ViewControllerTest, TheBackKeyReachesOnlyTheCurrentScreen) {
    // Home has no back target: a popup open over it stays open.
    CanvasUtility::ShowPopups(home, home->popupViews, PopupName::SettingPopup);
    driver.PressBack();
    sim.Step();
    EXPECT_EQ(controller->currentView, home);
    EXPECT_TRUE(setting->isActive());
    // Over the profile screen a popup does not intercept the key either.
    controller->ChangeScreen(ScreenName::ProfileScreen);
    // The popup is shown directly because the profile screen's list does not hold it, so
    // ShowPopups would only log.
    setting->Show(profile, false);
    driver.PressBack();
    sim.Step();
    EXPECT_EQ(controller->currentView, home);
    EXPECT_EQ(controller->previousView, profile);
}

TEST_F(ViewControllerTest, ShowAndHideWithoutAnAnimatorAreImmediate) {
    setting->uiAnimator = nullptr;  // its layout animates it
    // No frame is stepped in this test, so without an animator the canvas and the canvas group
    // must be switched inside Show and Hide themselves.
    setting->Show(home, true);
    EXPECT_TRUE(setting->canvas->enabled());
    EXPECT_TRUE(setting->canvasGroup->interactable);
    setting->Hide();
    EXPECT_FALSE(setting->canvas->enabled());
    EXPECT_FALSE(setting->canvasGroup->interactable);
    EXPECT_FALSE(setting->isActive());
}

TEST_F(ViewControllerTest, ToastAndMaxLayer) {
    controller->toast = setting;
    controller->ShowToast("saved", 2.0f);
    sim.Step();
    // The text is passed in lower case and reads back in upper case, so comparing with the
    // argument as given would fail.
    EXPECT_EQ(driver.ReadText("SettingPopup/Content/Header/Label").ValueOr(""), "SAVED");
    EXPECT_TRUE(driver.IsShown("SettingPopup"));
    controller->SetMaxLayerOfScreen();
    EXPECT_EQ(home->maxVisibleLayer, 1);
    EXPECT_EQ(profile->maxVisibleLayer, 1);
    EXPECT_EQ(setting->maxVisibleLayer, 2);
}

}  // namespace
}  // namespace Korvane::UI::test
