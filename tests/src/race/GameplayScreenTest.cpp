/*
 * Exercises the in-race screen inside loaded race scenes: the question asked before leaving, the
 * rank panel, the recentre button, the timer badges and the hand-over to the winner screen. Input
 * goes through the driver as clicks and back keys, and simulated time then runs so the interface
 * can react. What the race would be told is read from the recorded calls of the fixture's
 * controls, and the rest from what is shown or logged.
 */
#include "race/GameplayScreen.h"

#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "race/ExitRacePopup.h"
#include "race/RaceWinnerScreen.h"
#include "tests/src/race/RaceScreensFixture.h"

namespace Korvane::UI::Tests {
namespace {

constexpr const char* EXIT = "ExitRacePopup";
constexpr const char* MESSAGE = "ExitRacePopup/Content/Message";
constexpr const char* CONFIRM = "ExitRacePopup/Content/Confirm";
constexpr const char* CONFIRM_CAPTION = "ExitRacePopup/Content/Confirm/Label";

class GameplayScreenTest : public RaceScreensTest {
protected:
    GameplayScreen& Gameplay() {
        return *Controller().GetScreen<GameplayScreen>(ScreenName::GameplayScreen);
    }
    platform::Text& TextOf(const char* path) { return *driver.Get<platform::Text>(path).Value(); }
};

struct SceneCase {
    const char* scene;
    const char* message;
    const char* caption;
};
// GoogleTest finds this overload by the argument's type and uses it to print the parameter, so a
// failing case is named by its scene and not by a dump of its bytes.
void PrintTo(const SceneCase& c, std::ostream* out) {
    *out << c.scene;
}

class ExitTextsTest : public GameplayScreenTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(ExitTextsTest, TheBackKeyAsksBeforeLeavingWithTheTextsOfTheScene) {
    LoadRaceScene(GetParam().scene);
    ASSERT_TRUE(IsCurrent(ScreenName::GameplayScreen));
    // Makes sure the popup seen later was opened by the back key and did not come with the scene.
    ASSERT_FALSE(driver.IsShown(EXIT));

    driver.PressBack();
    sim.Simulate(0.5);
    ASSERT_TRUE(driver.IsShown(EXIT)) << driver.DescribeShown();
    EXPECT_EQ(TextAt(MESSAGE), GetParam().message);
    EXPECT_EQ(TextAt(CONFIRM_CAPTION), GetParam().caption);
    EXPECT_TRUE(logs->Contains("Show Exit Game confirmation popup."));
    // Over the in-race screen, one above it.
    EXPECT_GT(Controller().GetPopup<ExitRacePopup>(PopupName::ExitRacePopup)->GetSortingOrder(),
              Gameplay().BaseUI::GetSortingOrder());
    // Asking alone must not tell the race anything; only the confirm button does.
    EXPECT_TRUE(controls.calls.empty());
}

// The multiplayer scene warns about the bet and captions the button "Lose and Exit", while both
// practice scenes ask the plain question with "Exit".
INSTANTIATE_TEST_SUITE_P(
    Scenes, ExitTextsTest,
    ::testing::Values(SceneCase{"CarMultiplayer",
                                "Do you really want\nto exit?\nYou will lose your\nbet amount.",
                                "Lose and Exit"},
                      SceneCase{"CarPractice", "Do you really want\nto exit?", "Exit"},
                      SceneCase{"BikePractice", "Do you really want\nto exit?", "Exit"}));

TEST_F(GameplayScreenTest, ConfirmingTheExitHandsItToTheRaceControllerOnce) {
    LoadRaceScene();
    ASSERT_TRUE(driver.Click("GameplayScreen/Content/Exit"));
    sim.Simulate(0.5);
    ASSERT_TRUE(driver.Click(CONFIRM)) << driver.DescribeShown();
    sim.Simulate(0.5);
    // Comparing the whole list checks the count as well: a second "exit", or any other call, would
    // fail here.
    EXPECT_EQ(controls.calls, std::vector<std::string>{"exit"});
    EXPECT_FALSE(driver.IsShown(EXIT));
}

TEST_F(GameplayScreenTest, StayingClosesTheQuestionAndTheRaceGoesOn) {
    LoadRaceScene();
    ASSERT_TRUE(driver.Click("GameplayScreen/Content/Exit"));
    sim.Simulate(0.5);
    ASSERT_TRUE(driver.Click("ExitRacePopup/Content/Close"));
    sim.Simulate(0.5);
    EXPECT_FALSE(driver.IsShown(EXIT));
    EXPECT_TRUE(controls.calls.empty());
    EXPECT_TRUE(driver.IsShown("GameplayScreen/Content/Footer/Recenter"));
    // A second back key closes the question instead of stacking it twice.
    driver.PressBack();
    sim.Simulate(0.5);
    driver.PressBack();
    sim.Simulate(0.5);
    EXPECT_FALSE(driver.IsShown(EXIT));
    // One entry left means the popup was also taken off the screen's list of visible interfaces,
    // not merely hidden, so repeated back keys do not pile up.
    EXPECT_EQ(Gameplay().visibleBaseUI.size(), 1u);
}

TEST_F(GameplayScreenTest, WithoutARaceControllerConfirmingOnlyLogs) {
    // Takes away the controls the fixture put in place before the scene loads, so the confirm
    // button finds nobody to hand the exit to.
    RaceControls::Remove(&controls);
    LoadRaceScene();
    // Opens the same question by a direct call, without the exit button or the back key.
    Gameplay().ExitGame();
    sim.Simulate(0.5);
    ASSERT_TRUE(driver.Click(CONFIRM));
    sim.Step();
    EXPECT_TRUE(logs->Contains("no race controller"));
}

TEST_F(GameplayScreenTest, TheRankPanelTheRecentreButtonAndItsAttemptsAreInPlace) {
    LoadRaceScene();
    const std::string status = "GameplayScreen/Content/RiderStatus/";
    EXPECT_EQ(TextAt(status + "Rank1/Name"), "1. Player Name");
    EXPECT_EQ(TextAt(status + "Rank2/Name"), "2. Player Name");
    for (const char* row : {"Rank1", "Rank2"}) {
        auto fill = driver.Get<platform::Image>(status + row + "/Progress/Fill");
        // The lookup returns a result that may hold an error, so it is checked before its value is
        // used, and the error text explains a missing widget.
        ASSERT_TRUE(fill) << fill.Error();
        EXPECT_EQ(fill.Value()->fillAmount, 0);
    }
    const std::string recentre = "GameplayScreen/Content/Footer/Recenter";
    // Compares addresses: the screen's field must refer to the very button found at this path,
    // because the test later disables the button through that field.
    EXPECT_EQ(Gameplay().resetButton, driver.Get<platform::Button>(recentre).Value());
    EXPECT_EQ(TextAt(recentre + "/SpawnTimerText"), "Recenter");
    for (const char* attempt : {"Attempt1", "Attempt2", "Attempt3"})
        EXPECT_TRUE(driver.IsShown(recentre + "/Attempts/" + attempt)) << attempt;
    // A spent attempt's image goes; the button stays usable while attempts are left.
    driver.Find(recentre + "/Attempts/Attempt3").Value()->SetActive(false);
    sim.Step();
    EXPECT_FALSE(driver.IsShown(recentre + "/Attempts/Attempt3"));
    EXPECT_TRUE(driver.Click(recentre));
    Gameplay().resetButton->interactable = false;
    sim.Step();
    // The driver refuses to click a button that is not interactable, so a false result here is the
    // wanted outcome.
    EXPECT_FALSE(driver.Click(recentre));
}

TEST_F(GameplayScreenTest, ATimerBadgeIsDrawnOnlyWhileItsTextIs) {
    LoadRaceScene();
    const char* badge = "GameplayScreen/Content/CountdownBadge";
    platform::Text& countdown = TextOf("GameplayScreen/Content/CountdownBadge/CountdownText");
    countdown.SetText("Race Starting in 10");
    sim.Step();
    EXPECT_TRUE(driver.IsShown(badge));
    // The badge has to follow its text in three separate cases: the component disabled, its object
    // inactive, and, for the race timer further down, an empty string. A step follows each change
    // because the badge is updated with the frame.
    countdown.SetEnabled(false);
    sim.Step();
    EXPECT_FALSE(driver.IsShown(badge));
    countdown.SetEnabled(true);
    sim.Step();
    EXPECT_TRUE(driver.IsShown(badge));
    // Hiding must not have cost the text its content: it returns with the words set before.
    EXPECT_EQ(TextAt("GameplayScreen/Content/CountdownBadge/CountdownText"), "Race Starting in 10");
    countdown.gameObject().SetActive(false);
    sim.Step();
    EXPECT_FALSE(driver.IsShown(badge));

    platform::Text& timer = TextOf("GameplayScreen/Content/TimerBadge/GameTimerText");
    timer.SetText("");
    sim.Step();
    EXPECT_FALSE(driver.IsShown("GameplayScreen/Content/TimerBadge"));
    timer.SetText("Time Left\n<color=#FF0000>00:04</color>");
    sim.Step();
    EXPECT_TRUE(driver.IsShown("GameplayScreen/Content/TimerBadge"));
    // The text is read back as displayed, so the colour tags set above are absent while the line
    // break stays.
    EXPECT_EQ(TextAt("GameplayScreen/Content/TimerBadge/GameTimerText"), "Time Left\n00:04");
}

TEST_F(GameplayScreenTest, TheInRaceScreenStepsAsideOnceTheWinnerScreenIsUp) {
    LoadRaceScene();
    auto* winner = Controller().GetScreen<RaceWinnerScreen>(ScreenName::WinnerScreen);
    // Confirms that the winner screen is loaded but not drawn, so the changes below are due to
    // Show.
    EXPECT_FALSE(winner->IsCanvasEnable());
    winner->Show();
    sim.Simulate(0.5);
    EXPECT_TRUE(winner->IsCanvasEnable());
    // The object itself must be inactive, which is more than being covered by the winner screen.
    EXPECT_FALSE(Gameplay().isActive());
    EXPECT_FALSE(driver.IsShown("GameplayScreen"));
    EXPECT_TRUE(driver.IsShown("RaceWinnerScreen"));
}

}  // namespace
}  // namespace Korvane::UI::Tests
