#include "screens/HomeScreen.h"

#include "core/GameEnums.h"
#include "core/PlayerProfileStore.h"
#include "platform/widgets/Image.h"
#include "tests/src/screens/StartScreensFixture.h"

namespace Korvane::UI::Tests {
namespace {

using HomeScreenTest = StartScreensTest;

// The message gives the races still missing, needed minus played: 5 - 2 is "3" and 5 - 2.5 is
// "2.5", without padded decimals. Reaching the number exactly opens the bike, and so does a
// requirement of 0.
TEST_F(HomeScreenTest, TheBikeStaysLockedUntilEnoughRacesForMoney) {
    struct Case {
        float needed;
        float played;
        std::string message;  ///< empty: the bike is open
    };
    for (const Case& c : {Case{5, 2, "Play 3 more real money races to unlock the bike mode."},
                          Case{5, 2.5f, "Play 2.5 more real money races to unlock the bike mode."},
                          Case{5, 5, ""}, Case{0, 0, ""}}) {
        SCOPED_TRACE(c.message.empty() ? "open" : c.message);
        GameConstants::RacesCountForEnableBikeMode = c.needed;
        GameConstants::TotalBattle = c.played;
        // Starting from Car makes the result visible: only an accepted click may change it to
        // Bike.
        GameEnums::vehicleType = VehicleType::Car;
        // The two lists match by position, so the object "VehicleMode" answers to
        // "VehicalModeScreen". That spelling has to agree with the enum name used below.
        LoadScene(R"({"name": "ViewController", "components": [{"type": "ViewController",
            "initScreen": "HomeScreen", "screens": ["HomeScreen", "VehicleMode"],
            "screenNames": ["HomeScreen", "VehicalModeScreen"],
            "popups": ["InformationPopup"], "popupNames": ["InformationPopup"]}]},
            {"prefab": "ui/HomeScreen.json"}, {"prefab": "ui/InformationPopup.json"},)" +
                  StandInScreen("VehicleMode"));
        auto* home = Controller().GetScreen<HomeScreen>(ScreenName::HomeScreen);
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(home->bikeLockImage->activeSelf(), !c.message.empty());

        // The click must succeed in the locked cases too: a locked bike remains a working button
        // that answers with a message.
        ASSERT_TRUE(driver.Click("HomeScreen/Content/Bike"));
        sim.Step();
        if (c.message.empty()) {
            EXPECT_TRUE(IsCurrent(ScreenName::VehicalModeScreen));
            EXPECT_EQ(GameEnums::vehicleType, VehicleType::Bike);
        } else {
            EXPECT_TRUE(IsCurrent(ScreenName::HomeScreen));
            EXPECT_EQ(Message(), c.message);
            EXPECT_EQ(GameEnums::vehicleType, VehicleType::Car);
        }
        // Unloads this case's screen and steps the engine before the next case loads another
        // controller and home screen.
        sim.engine().scenes.LoadScene("Empty");
        sim.Step(2);
    }
}

TEST_F(HomeScreenTest, AMissingDestinationKeepsTheHomeScreenShown) {
    // The withdrawal popup and the vehicle screen are listed or not; a missing one keeps
    // the home screen shown (with a message for the withdrawal), never a blank window.
    for (const bool listed : {false, true}) {
        SCOPED_TRACE(listed ? "listed" : "missing");
        GameConstants::RacesCountForEnableBikeMode = 0;
        GameConstants::TotalBattle = 0;
        // Unlisted, the stand-ins still answer to other names, so the scene hides them.
        const char* screenName = listed ? "VehicalModeScreen" : "ProfileScreen";
        const char* popupName = listed ? "WithdrawMoneyPopup" : "SettingPopup";
        library.Clear();
        LoadScene(fmt::format(
                      R"({{"name": "ViewController", "components": [{{"type": "ViewController",
            "initScreen": "HomeScreen", "screens": ["HomeScreen", "VehicleMode"],
            "screenNames": ["HomeScreen", "{}"],
            "popups": ["InformationPopup"], "popupNames": ["InformationPopup"]}}]}},
            {{"prefab": "ui/HomeScreen.json", "overrides": [{{"path": "", "type": "HomeScreen",
              "popups": ["Withdrawal"], "popupNames": ["{}"]}}]}},
            {{"prefab": "ui/InformationPopup.json"}},
            {{"prefab": "ui/SamplePopup.json", "name": "Withdrawal"}},)",
                      screenName, popupName) +
                  StandInScreen("VehicleMode"));
        auto* home = Controller().GetScreen<HomeScreen>(ScreenName::HomeScreen);
        ASSERT_NE(home, nullptr);

        const auto clicked = driver.Click("HomeScreen/Content/Withdraw");
        ASSERT_TRUE(clicked) << clicked.Error();
        sim.Step();
        // Holds in both cases, since a popup opens over the home screen without replacing it as
        // the current view.
        EXPECT_EQ(Controller().currentView, home);
        EXPECT_TRUE(driver.IsShown("HomeScreen"));
        EXPECT_EQ(driver.IsShown("Withdrawal"), listed);
        EXPECT_EQ(Message(), listed ? "" : HomeScreen::WITHDRAWAL_UNAVAILABLE);

        // The message from the missing withdrawal has to be gone before the next button is
        // clicked.
        sim.Simulate(InformationPopup::AUTO_CLOSE_SECONDS + 0.5);  // and its hide animation
        Controller().ChangeScreen(ScreenName::HomeScreen);
        ASSERT_TRUE(driver.Click("HomeScreen/Content/Car"));
        sim.Step();
        // Unlike the popup, a listed vehicle screen replaces the home screen, so these checks turn
        // around: listed means home is neither current nor shown.
        EXPECT_EQ(Controller().currentView == home, !listed);
        EXPECT_EQ(driver.IsShown("HomeScreen"), !listed);
        EXPECT_EQ(driver.IsShown("VehicleMode"), listed);
        sim.engine().scenes.LoadScene("Empty");
        sim.Step(2);
    }
}

TEST_F(HomeScreenTest, ThePictureFollowsTheAvatarThePlayerPicks) {
    GameConstants::CurrentAvatar = 0;
    LoadScene(R"({"name": "ViewController", "components": [{"type": "ViewController",
        "initScreen": "HomeScreen", "screens": ["HomeScreen"], "screenNames": ["HomeScreen"]}]},
        {"prefab": "ui/HomeScreen.json"})");
    auto* home = Controller().GetScreen<HomeScreen>(ScreenName::HomeScreen);
    ASSERT_NE(home, nullptr);
    // The test picks index 2 below, so at least three sprites are needed.
    ASSERT_GE(home->avatarSprites.size(), 3u);
    EXPECT_EQ(home->ProfilePicture->sprite, home->avatarSprites[0]);

    PlayerProfileStore::StoreAvatar(2);
    EXPECT_EQ(GameConstants::CurrentAvatar, 2);
    // No engine step runs between storing and checking, so the picture has to change during the
    // StoreAvatar call itself.
    EXPECT_EQ(home->ProfilePicture->sprite, home->avatarSprites[2]);

    // A screen that is gone no longer listens.
    sim.engine().scenes.LoadScene("Empty");
    sim.Step(2);
    // The event is not part of the scene and lives on after it, so a listener left behind would
    // still be called for a destroyed screen.
    EXPECT_FALSE(PlayerProfileStore::AvatarChanged.HasListeners());
}

}  // namespace
}  // namespace Korvane::UI::Tests
