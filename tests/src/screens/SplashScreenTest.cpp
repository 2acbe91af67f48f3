/*
 * Starts a scene on the splash screen and checks that it moves on by itself, with the stored login
 * flag choosing between the download and the sign-up.
 */
#include "screens/SplashScreen.h"

#include "tests/src/screens/StartScreensFixture.h"

namespace Korvane::UI::Tests {
namespace {

using SplashScreenTest = StartScreensTest;

TEST_F(SplashScreenTest, AKnownPlayerGoesToTheDownloadAndANewOneToTheSignUp) {
    struct Case {
        bool login;
        UISystem::ScreenName expected;
    };
    for (const Case& c : {Case{true, UISystem::ScreenName::AssetBundleDownloadScreen},
                          Case{false, UISystem::ScreenName::SignupScreen}}) {
        SCOPED_TRACE(c.login ? "known player" : "fresh install");
        // Set before loading, because the splash makes its choice during the frames that LoadScene
        // steps.
        GameConstants::Login = c.login;
        LoadScene(R"({"name": "ViewController", "components": [{"type": "ViewController",
            "initScreen": "SplashScreen", "screens": ["SplashScreen", "Download", "Signup"],
            "screenNames": ["SplashScreen", "AssetBundleDownloadScreen", "SignupScreen"]}]},
            {"prefab": "ui/SplashScreen.json"},)" +
                  StandInScreen("Download") + "," + StandInScreen("Signup"));
        EXPECT_TRUE(IsCurrent(c.expected));
        EXPECT_EQ(Controller().previousView, ScreenOf(UISystem::ScreenName::SplashScreen));
        EXPECT_FALSE(ScreenOf(UISystem::ScreenName::SplashScreen)->isActive());
        // Unloads this case's controller and screens, so the second case starts from its own
        // splash rather than from the screen reached here.
        sim.engine().scenes.LoadScene("Empty");
        sim.Step(2);
    }
}

}  // namespace
}  // namespace Korvane::UI::Tests
