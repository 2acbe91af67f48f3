/*
 * Presses, moves and lifts a simulated pointer around one button and checks when it reports being
 * held. A hold begins with a press on the button and ends on release, on leaving it, or when it is
 * disabled or hidden; it does not resume by itself. The last test does the same through the
 * driver, which finds the button by its path.
 */
#include "platform/widgets/HoldButton.h"
#include "tests/platform/widgets/UiFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

class HoldButtonTest : public platform::test::UiFixture {
protected:
    // The button is centred on (600, 200) and covers x 540..660, y 140..260, so (630, 230) is on
    // it and (600, 400) is not.
    HoldButtonTest() {
        Canvas* canvas = MakeCanvas("Pad");
        RectTransform* rect = Place("Gas", canvas->transform(), {600, 200}, {120, 120});
        rect->gameObject().AddComponent<Image>();
        gas = rect->gameObject().AddComponent<HoldButton>();
    }
    HoldButton* gas = nullptr;
};

TEST_F(HoldButtonTest, HeldWhileThePointerStaysDownOnIt) {
    ui.input().PointerDown({600, 200});
    EXPECT_TRUE(gas->IsHeld());
    ui.input().PointerMove({630, 230});  // still on it
    EXPECT_TRUE(gas->IsHeld());
    ui.input().PointerUp({630, 230});
    EXPECT_FALSE(gas->IsHeld());
}

TEST_F(HoldButtonTest, LetsGoWhenThePointerLeavesIt) {
    ui.input().PointerDown({600, 200});
    ui.input().PointerMove({600, 400});
    EXPECT_FALSE(gas->IsHeld());
    ui.input().PointerMove({600, 200});  // back on it: the press is over
    EXPECT_FALSE(gas->IsHeld());
    ui.input().PointerUp({600, 200});
    EXPECT_FALSE(gas->IsHeld());
}

TEST_F(HoldButtonTest, APressElsewhereDoesNotHoldIt) {
    ui.input().PointerDown({100, 200});
    EXPECT_FALSE(gas->IsHeld());
}

TEST_F(HoldButtonTest, NotHeldWhenItStopsBeingInteractableOrIsHidden) {
    ui.input().PointerDown({600, 200});
    gas->SetInteractable(false);
    EXPECT_FALSE(gas->IsHeld());
    gas->SetInteractable(true);
    // The pointer is still down through all of this, so the last check shows that coming back does
    // not revive the old hold.
    gas->gameObject().SetActive(false);
    gas->gameObject().SetActive(true);
    EXPECT_FALSE(gas->IsHeld());
}

TEST_F(HoldButtonTest, TheDriverHoldsAndReleasesItByPath) {
    ASSERT_TRUE(driver.Hold("Pad/Gas").Ok());
    EXPECT_TRUE(gas->IsHeld());
    // The driver works through the same pointer input as a player, so its hold shows there as
    // well.
    EXPECT_TRUE(ui.input().IsPointerDown());
    ASSERT_TRUE(driver.Release("Pad/Gas").Ok());
    EXPECT_FALSE(gas->IsHeld());
    EXPECT_FALSE(ui.input().IsPointerDown());
    auto missing = driver.Hold("Pad/Brake");
    ASSERT_FALSE(missing.Ok());
    EXPECT_NE(missing.Error().find("Pad/Brake: not found"), std::string::npos) << missing.Error();
    gas->SetInteractable(false);
    EXPECT_FALSE(driver.Hold("Pad/Gas").Ok());
}

}  // namespace
