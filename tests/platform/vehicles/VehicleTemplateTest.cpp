/*
 * Loads vehicles from JSON templates and checks that the tuning and wheel references written there
 * reach the controllers, that a loaded car really drives, and that a bad tuning is reported by
 * name. Instantiate is given a path and no engine, so the tests that use it make their engine
 * current first. The error cases go through a PrefabLibrary whose reader returns text built in the
 * test, so they depend on no template file.
 */
#include "VehicleRoad.h"
#include "platform/engine/Simulation.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefabs/Instantiate.h"
#include "platform/prefabs/PrefabLibrary.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/CarController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {

using namespace platform;

TEST(VehicleTemplateTest, TheBuiltInCarLoadsWithItsTuningAndWheels) {
    Simulation sim{50};
    sim.engine().MakeCurrent();
    auto car = Instantiate("vehicles/Car.json");
    ASSERT_TRUE(car) << car.Error();
    auto* controller = car.Value()->GetComponent<CarController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->tuning.engineForce, 4500);
    EXPECT_EQ(controller->tuning.wheelPositions[3], (Vector3{0.8f, 0, -1.3f}));
    ASSERT_EQ(controller->wheelModels.size(), 4u);
    EXPECT_EQ(controller->wheelModels[1]->gameObject().name, "WheelFR");
    // The controller must use the body on its own object and not a second one.
    EXPECT_EQ(controller->rigidbody(), car.Value()->GetComponent<Rigidbody>());
}

TEST(VehicleTemplateTest, TheBuiltInCarDrivesWithItsWheelModelsOnTheRoad) {
    Simulation sim{50};
    sim.engine().MakeCurrent();
    vehicles_test::BuildRoad(sim.engine(), 2);
    auto car = Instantiate("vehicles/Car.json");
    ASSERT_TRUE(car) << car.Error();
    car.Value()->transform().localPosition = {0, 1, 5};  // after its body exists: a teleport
    // Unlike MakeCar, this sets no layer mask on the driver or the controller. Both have to find
    // the road with what the template and their defaults give them.
    car.Value()->AddComponent<AutoDriver>();
    sim.Simulate(3);
    auto* controller = car.Value()->GetComponent<CarController>();
    EXPECT_GT(controller->Speed(), 40);
    EXPECT_EQ(controller->WheelsOnGround(), 4);
    for (Transform* wheel : controller->wheelModels) {  // on the road, at its corner
        // The top of the deck is at y = 0, so the centre of a wheel resting on it is one radius
        // up.
        EXPECT_NEAR(wheel->position().y, controller->tuning.wheelRadius, 0.05f);
        const Vector3 local = car.Value()->transform().InverseTransformPoint(wheel->position());
        // Front wheels sit at z = 1.3 and back wheels at -1.3 in the car's own space. The absolute
        // value lets one check serve both.
        EXPECT_NEAR(std::fabs(local.z), 1.3f, 0.01f);
    }
    Layers::SetName(vehicles_test::ROAD_LAYER, "");
}

TEST(VehicleTemplateTest, TheBuiltInBikeLoadsWithItsTuningAndWheels) {
    Simulation sim{50};
    sim.engine().MakeCurrent();
    auto bike = Instantiate("vehicles/Bike.json");
    ASSERT_TRUE(bike) << bike.Error();
    auto* controller = bike.Value()->GetComponent<BikeController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->tuning.mass, 220);
    // Comparing with a fresh BikeTuning and not with a number keeps this check valid when the
    // default is changed.
    EXPECT_EQ(controller->tuning.reverseForce, BikeTuning{}.reverseForce);  // not written: default
    ASSERT_NE(controller->frontWheel, nullptr);
    EXPECT_EQ(controller->backWheel->gameObject().name, "BackWheel");
}

// The first string is raw JSON, used as the value of the "tuning" key. The second is a piece of
// text that the load error must contain.
struct BadTuning {
    const char* tuning;
    const char* error;
};

class VehicleTemplateErrorTest : public ::testing::TestWithParam<BadTuning> {};

TEST_P(VehicleTemplateErrorTest, ABadTuningFailsTheLoadNamingTheKey) {
    // For the case 12 this gives {"name": "Car", "components": [{"type": "CarController",
    // "tuning": 12}]}, so the tuning is the part that varies between cases.
    const std::string text = std::string(R"({"name": "Car", "components": [{"type": )"
                                         R"("CarController", "tuning": )") +
                             GetParam().tuning + "}]}";
    // The reader ignores the path it is asked for, so the name passed to Load is arbitrary.
    PrefabLibrary library([&](const std::string&) { return std::optional<std::string>(text); });
    auto loaded = library.Load("t.json");
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.Error().find(GetParam().error), std::string::npos) << loaded.Error();
}

// The cases cover a misspelt key, a value of the wrong type, a list of the wrong length and a
// tuning that is no object.
INSTANTIATE_TEST_SUITE_P(
    Cases, VehicleTemplateErrorTest,
    ::testing::Values(BadTuning{R"({"engineFroce": 1})", R"(unknown key "engineFroce")"},
                      BadTuning{R"({"mass": "heavy"})", R"("mass": expected a number)"},
                      BadTuning{R"({"wheelPositions": [[0, 0, 1]]})", "exactly four wheels"},
                      BadTuning{R"(12)", "expected an object"}));

}  // namespace
