/*
 * Checks that held keys and on-screen buttons reach the vehicle in the player's hands, and that
 * nothing is written when it is not. The fixture builds a road, the controls object and a pad of
 * four buttons; a test then adds a registered car or a bike followed by a camera. Keys are set on
 * the UI input and buttons are pressed through the driver, and both take effect only when the
 * simulation steps. The checks then read the vehicle's input fields and its motion.
 */
#include "VehicleRoad.h"
#include "platform/vehicles/BikeFollowCamera.h"
#include "platform/vehicles/PlayerDrivingControls.h"
#include "platform/vehicles/PlayerVehicles.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/HoldButton.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/UiDriver.h"
#include "platform/widgets/UiSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform;
using namespace vehicles_test;

class PlayerDrivingControlsTest : public ::testing::Test {
protected:
    PlayerDrivingControlsTest() {
        BuildRoad(sim.engine(), 3);
        GameObject* object =
            GameObject::Create(sim.engine(), sim.engine().scenes.ActiveScene(), "Controls");
        controls = object->AddComponent<PlayerDrivingControls>();
        GameObject* pad =
            GameObject::Create(sim.engine(), sim.engine().scenes.ActiveScene(), "Pad");
        pad->AddComponent<Canvas>();
        const char* names[] = {"Left", "Right", "Brake", "Gas"};
        for (int i = 0; i < 4; ++i) {
            GameObject* b = GameObject::Create(names[i], &pad->transform());
            auto* rect = b->AddComponent<RectTransform>();
            rect->anchorMin = rect->anchorMax = {0, 0};
            // The centres lie at x = 90, 270, 450 and 630. With a width of 120 that leaves 60
            // between neighbours, so a press at one button cannot land on another.
            rect->anchoredPosition = {90.0f + 180.0f * static_cast<float>(i), 200};
            rect->sizeDelta = {120, 120};
            b->AddComponent<Image>();
            b->AddComponent<HoldButton>();
        }
        // These paths must match the object names given above, as must the paths the tests pass to
        // the driver.
        controls->leftButton = "Pad/Left";
        controls->rightButton = "Pad/Right";
        controls->brakeButton = "Pad/Brake";
        controls->gasButton = "Pad/Gas";
    }
    ~PlayerDrivingControlsTest() override { Layers::SetName(ROAD_LAYER, ""); }

    // Registering the car is what puts it in the player's hands; the false keeps a driver of its
    // own from competing with the keys.
    CarController* PlayerCar() {
        CarController* car = MakeCar(sim.engine(), {0, 1, 5}, false);
        PlayerVehicles::RegisterPlayerVehicle(sim.engine(), car);
        return car;
    }
    // The key stays down over all later steps until it is set to false or all keys are released.
    void Hold(UiKey key) { ui.input().SetKeyHeld(key, true); }

    // The order of these members matters: the UI is built on the engine and the driver on the UI,
    // so the simulation must be created first and destroyed last.
    Simulation sim{50};
    UiSystem ui{sim.engine()};
    UiDriver driver{ui};
    PlayerDrivingControls* controls = nullptr;
};

TEST_F(PlayerDrivingControlsTest, HeldKeysDriveAndSteerTheActiveCar) {
    CarController* car = PlayerCar();
    sim.Simulate(1);  // settles on its wheels
    Hold(UiKey::Up);
    sim.Simulate(3);
    EXPECT_GT(car->ForwardSpeed(), 20);
    ui.input().SetKeyHeld(UiKey::Up, false);
    Hold(UiKey::Down);
    const float before = car->ForwardSpeed();
    sim.Simulate(1);
    ui.input().SetKeyHeld(UiKey::Down, false);
    // No step has run since the key went up, so the field still holds what the last step wrote.
    EXPECT_EQ(car->brakeInput, 1);
    EXPECT_LT(car->ForwardSpeed(), before - 10);
    const struct {
        UiKey key;
        float sign;
    } turns[] = {{UiKey::Right, 1}, {UiKey::Left, -1}};
    for (const auto& t : turns) {
        Hold(t.key);
        // Steering is eased, so 0.6 s is given to reach full lock, and the same again to return to
        // exactly zero before the other side is tried.
        sim.Simulate(0.6);
        EXPECT_FLOAT_EQ(car->steerInput, t.sign);
        // Multiplying by the sign lets one check serve both sides: an angle of -5 to the left
        // becomes 5.
        EXPECT_GT(car->SteerAngle() * t.sign, 1);
        ui.input().SetKeyHeld(t.key, false);
        sim.Simulate(0.6);
        EXPECT_FLOAT_EQ(car->steerInput, 0);
    }
}

// The same key that brakes a rolling car gives reverse throttle, with the brake off, to one that
// stands.
TEST_F(PlayerDrivingControlsTest, BrakeBacksUpACarStandingStill) {
    CarController* car = PlayerCar();
    sim.Simulate(1);
    Hold(UiKey::Down);
    sim.Simulate(2);
    EXPECT_EQ(car->throttleInput, -1);
    EXPECT_EQ(car->brakeInput, 0);
    EXPECT_LT(car->ForwardSpeed(), -2);
}

TEST_F(PlayerDrivingControlsTest, SteeringEasesTowardsTheKey) {
    PlayerCar();
    Hold(UiKey::Left);
    sim.Step();
    EXPECT_LT(controls->Steering(), 0);
    // One step must move the steering, yet by less than a fifth of its full range.
    EXPECT_GT(controls->Steering(), -0.2f);
}

TEST_F(PlayerDrivingControlsTest, OnScreenButtonsDriveTheCar) {
    CarController* car = PlayerCar();
    sim.Simulate(1);
    ASSERT_TRUE(driver.Hold("Pad/Gas").Ok());
    sim.Simulate(3);
    EXPECT_GT(car->ForwardSpeed(), 20);
    ASSERT_TRUE(driver.Release("Pad/Gas").Ok());
    ASSERT_TRUE(driver.Hold("Pad/Right").Ok());
    sim.Simulate(0.6);
    EXPECT_FLOAT_EQ(car->steerInput, 1);
    EXPECT_EQ(car->throttleInput, 0);
    ASSERT_TRUE(driver.Release("Pad/Right").Ok());
    ASSERT_TRUE(driver.Hold("Pad/Brake").Ok());
    // A single step is enough because the brake is not eased. The car is still rolling forward, so
    // the button brakes instead of reversing.
    sim.Step();
    EXPECT_EQ(car->brakeInput, 1);
}

TEST_F(PlayerDrivingControlsTest, WritesNothingWhileTheCarIsOutOfThePlayersHands) {
    const struct {
        const char* name;
        void (*take)(CarController&);
    } cases[] = {
        {"forced brakes", [](CarController& c) { c.forceBrakes = true; }},
        {"no control", [](CarController& c) { c.SetCanControl(false); }},
        {"an AutoDriver", [](CarController& c) { c.gameObject().AddComponent<AutoDriver>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CarController* car = PlayerCar();
        c.take(*car);
        // The added driver writes a throttle itself, so it is given the same 0.5 as the field
        // below. The keys write only -1, 0 or 1 in these tests, so a changed value would give them
        // away.
        if (auto* bot = car->gameObject().GetComponent<AutoDriver>()) bot->throttle = 0.5f;
        car->throttleInput = 0.5f;
        car->brakeInput = 0;
        car->steerInput = 0;
        Hold(UiKey::Down);
        Hold(UiKey::Left);
        sim.Simulate(0.5);
        EXPECT_EQ(car->throttleInput, 0.5f);
        EXPECT_EQ(car->brakeInput, 0);
        // This bound is loose because the added driver may steer a little by itself; a held Left
        // key would pull towards -1.
        EXPECT_GT(car->steerInput, -0.5f);
        // The next case must start with no key held and without this car, so both are cleared and
        // a step is run before another car is registered.
        ui.input().ReleaseAllKeys();
        GameObject::Destroy(&car->gameObject());
        sim.Step();
    }
}

TEST_F(PlayerDrivingControlsTest, NothingIsHeldAfterTheFocusGoes) {
    CarController* car = PlayerCar();
    Hold(UiKey::Up);
    Hold(UiKey::Right);
    sim.Simulate(0.5);
    ASSERT_EQ(car->throttleInput, 1);
    // This call stands for the loss of focus; no single key is let go.
    ui.input().ReleaseAllKeys();
    sim.Simulate(0.5);
    EXPECT_EQ(car->throttleInput, 0);
    EXPECT_EQ(car->steerInput, 0);
}

TEST_F(PlayerDrivingControlsTest, RidesTheFollowedBikeOnlyWhileItIsTheRidersOwn) {
    BikeController* bike = MakeBike(sim.engine(), {0, 1, 5}, false);
    GameObject* cam = GameObject::Create(sim.engine(), sim.engine().scenes.ActiveScene(), "Cam");
    // A bike is not registered as a car is; the controls find it through the camera that follows
    // it.
    cam->AddComponent<BikeFollowCamera>()->SetPlayer(bike);
    Hold(UiKey::Up);
    Hold(UiKey::Right);
    sim.Simulate(2);
    EXPECT_EQ(bike->accelFwd, 1);
    EXPECT_GT(bike->steerAmount, 0.9f);
    EXPECT_GT(bike->ForwardSpeed(), 5);
    bike->SetExternalControl(true);
    // Up is still held, so a single write from the controls would turn this zero back into 1.
    bike->accelFwd = 0;
    sim.Simulate(0.2);
    EXPECT_EQ(bike->accelFwd, 0);
}

TEST_F(PlayerDrivingControlsTest, WritesNothingToAHeldBike) {
    BikeController* bike = MakeBike(sim.engine(), {0, 1, 5}, false);
    GameObject* cam = GameObject::Create(sim.engine(), sim.engine().scenes.ActiveScene(), "Cam");
    cam->AddComponent<BikeFollowCamera>()->SetPlayer(bike);
    bike->SetHeld(true);  // a race's countdown
    Hold(UiKey::Up);
    Hold(UiKey::Left);
    sim.Simulate(1);
    EXPECT_EQ(bike->accelFwd, 0);
    EXPECT_EQ(bike->steerAmount, 0);
    EXPECT_LT(bike->Speed(), 1);
    // The keys have been down all along, so they must take effect on release without a new press.
    bike->SetHeld(false);
    sim.Simulate(0.5);
    EXPECT_EQ(bike->accelFwd, 1);
    EXPECT_LT(bike->steerAmount, 0);
}

}  // namespace
