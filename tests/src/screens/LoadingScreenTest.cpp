#include "screens/LoadingScreen.h"

#include "tests/src/screens/StartScreensFixture.h"

namespace Korvane::UI::Tests {
namespace {

class LoadingScreenTest : public StartScreensTest {
protected:
    void SetUp() override {
        StartScreensTest::SetUp();
        std::string roots = R"({"name": "ViewController", "components": [{"type": "ViewController",
            "initScreen": "HomeScreen", "screens": ["Home", "Lobby"],
            "screenNames": ["HomeScreen", "RaceSelectionScreen"]}]},
            {"prefab": "ui/LoadingScreen.json"},)";
        roots += StandInScreen("Home");
        roots += ",";
        roots += StandInScreen("Lobby");
        LoadScene(roots);
        overlay = LoadingScreen::Instance;
        ASSERT_NE(overlay, nullptr);
    }

    /// Both labels carry the same message; the one of the layout in use is what the player sees.
    std::string Shown() const {
        EXPECT_EQ(overlay->LoadingMessage->text, overlay->LoadingMessagePortrait->text);
        return overlay->LoadingMessagePortrait->text;
    }

    LoadingScreen* overlay = nullptr;
};

TEST_F(LoadingScreenTest, ARequestThatNeverAnswersShowsFailedAndThenTheLobby) {
    overlay->ShowLoadingScreen("Loading...");
    EXPECT_TRUE(overlay->IsShowing());
    // The two waits bracket the timeout: nothing has changed at 19.5 seconds, and the failure
    // shows by 20.25. The lobby follows by 21.25, one second further on.
    sim.Simulate(19.5);
    EXPECT_EQ(Shown(), "Loading...");

    sim.Simulate(0.75);
    EXPECT_EQ(Shown(), "Failed");
    EXPECT_TRUE(IsCurrent(ScreenName::HomeScreen));

    sim.Simulate(1.0);
    EXPECT_TRUE(IsCurrent(ScreenName::RaceSelectionScreen));
    EXPECT_TRUE(overlay->IsShowing()) << "the lobby's own requests take the overlay down";
}

TEST_F(LoadingScreenTest, ANewShowReplacesTheMessageAndRestartsTheTimeout) {
    overlay->ShowLoadingScreen("Loading...");
    sim.Simulate(15);
    overlay->ShowLoadingScreen("Saving...");
    // By now 30 seconds have passed since the first show but 15 since the second, so a timer that
    // had not been restarted would have failed already. Another 5.5 seconds bring the second count
    // to 20.5.
    sim.Simulate(15);
    EXPECT_EQ(Shown(), "Saving...");
    sim.Simulate(5.5);
    EXPECT_EQ(Shown(), "Failed");
}

TEST_F(LoadingScreenTest, WithoutTheTimerOrOnceHiddenNothingFails) {
    struct Case {
        const char* name;
        bool startTimer;
        bool hide;
    };
    for (const Case& c : {Case{"two-argument form without timer", false, false},
                          Case{"hidden before the timeout", true, true}}) {
        SCOPED_TRACE(c.name);
        overlay->ShowLoadingScreen(c.startTimer, "Loading...");
        if (c.hide) overlay->HideLoadingScreen();
        // Twenty-five seconds is well past the timeout, so a timer still running would have
        // changed the text and the screen.
        sim.Simulate(25);
        EXPECT_EQ(Shown(), "Loading...");
        EXPECT_EQ(overlay->IsShowing(), !c.hide);
        EXPECT_TRUE(IsCurrent(ScreenName::HomeScreen));
        overlay->HideLoadingScreen();
    }
    EXPECT_FALSE(overlay->LandscapePanel->activeSelf());
    EXPECT_FALSE(overlay->PortraitPanel->activeSelf());
}

}  // namespace
}  // namespace Korvane::UI::Tests
