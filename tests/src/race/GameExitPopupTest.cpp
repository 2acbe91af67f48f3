/*
 * Drives the quit question through a small scene whose home screen opens it, then answers it by
 * clicking. Continue must close the popup without a quit request, and Yes must raise one. The
 * logout reset is checked through its static call alone.
 */
#include "race/GameExitPopup.h"

#include "core/GameConstants.h"
#include "tests/src/screens/StartScreensFixture.h"
#include "ui/CanvasUtility.h"

namespace Korvane::UI::Tests {
namespace {

class GameExitPopupTest : public StartScreensTest {
protected:
    void SetUp() override {
        StartScreensTest::SetUp();
        LoadScene(R"(
        {"name": "ViewController", "components": [{"type": "ViewController",
          "initScreen": "HomeScreen", "screens": ["Home"], "screenNames": ["HomeScreen"],
          "popups": ["GameExitPopup"], "popupNames": ["GameExitPopup"]}]},
        {"name": "Home", "components": [{"type": "Canvas"}, {"type": "Screen"}]},
        {"prefab": "ui/GameExitPopup.json"})");
        UISystem::CanvasUtility::ShowPopups(ScreenOf(ScreenName::HomeScreen),
                                            PopupName::GameExitPopup);
        // Half a simulated second lets the popup finish appearing, since the tests click its
        // buttons straight away.
        sim.Simulate(0.5);
        ASSERT_TRUE(driver.IsShown("GameExitPopup"));
    }
};

TEST_F(GameExitPopupTest, ContinueKeepsTheGameRunning) {
    ASSERT_TRUE(driver.Click("GameExitPopup/Content/Continue"));
    sim.Simulate(0.5);
    EXPECT_FALSE(driver.IsShown("GameExitPopup"));
    EXPECT_FALSE(sim.engine().QuitRequested());
}

TEST_F(GameExitPopupTest, YesQuitsTheApplication) {
    ASSERT_TRUE(driver.Click("GameExitPopup/Content/Yes"));
    // Checked with no simulated time after the click, so the request has to come from the click's
    // own handling.
    EXPECT_TRUE(sim.engine().QuitRequested());
}

TEST_F(GameExitPopupTest, ResetOnLogoutForgetsTheLogin) {
    // Set first, so the later false can only come from the reset.
    GameConstants::Login = true;
    GameExitPopup::ResetOnLogout();
    EXPECT_FALSE(GameConstants::Login);
}

}  // namespace
}  // namespace Korvane::UI::Tests
