/*
 * Checks that the home screen's bike button leads to the vehicle mode screen once enough real
 * money races have been played, and otherwise leaves the player on the home screen with a message
 * giving the races still missing. Each case sets the global race counters first, loads its own
 * scene, clicks the bike, and unloads the scene again.
 */
#include "screens/HomeScreen.h"

#include "core/GameEnums.h"
#include "tests/src/screens/StartScreensFixture.h"

namespace Korvane::UI::Tests {
namespace {

using HomeScreenTest = StartScreensTest;

TEST_F(HomeScreenTest, TheBikeStaysLockedUntilEnoughRacesForMoney) {
    struct Case {
        float needed;
        float played;
        std::string message;  ///< empty: the bike is open
    };
    // The number in the message is needed minus played, with a fraction kept when there is one: 5
    // - 2 prints 3, and 5 - 2.5 prints 2.5. When nothing is left, as in 5 - 5 or 0 - 0, the bike
    // is open.
    for (const Case& c : {Case{5, 2, "Play 3 more real money races to unlock the bike mode."},
                          Case{5, 2.5f, "Play 2.5 more real money races to unlock the bike mode."},
                          Case{5, 5, ""}, Case{0, 0, ""}}) {
        SCOPED_TRACE(c.message.empty() ? "open" : c.message);
        GameConstants::RacesCountForEnableBikeMode = c.needed;
        GameConstants::TotalBattle = c.played;
        GameEnums::vehicleType = VehicleType::Car;
        LoadScene(R"({"name": "ViewController", "components": [{"type": "ViewController",
            "initScreen": "HomeScreen", "screens": ["HomeScreen", "VehicleMode"],
            "screenNames": ["HomeScreen", "VehicalModeScreen"],
            "popups": ["InformationPopup"], "popupNames": ["InformationPopup"]}]},
            {"prefab": "ui/HomeScreen.json"}, {"prefab": "ui/InformationPopup.json"},)" +
                  StandInScreen("VehicleMode"));
        auto* home = Controller().GetScreen<HomeScreen>(ScreenName::HomeScreen);
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(home->bikeLockImage->activeSelf(), !c.message.empty());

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
        // Leaving the scene and stepping twice keeps this case's screens out of the next one.
        sim.engine().scenes.LoadScene("Empty");
        sim.Step(2);
    }
}

}  // namespace
}  // namespace Korvane::UI::Tests
