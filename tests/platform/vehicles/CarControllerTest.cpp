/*
 * Drives cars along a generated straight road and checks speed, position and wheel contact after
 * set spans of simulated time. The driving tests follow one order: build the road, place a car
 * above it, step the simulation, then read the controller. Throttle and steering come from an
 * AutoDriver unless MakeCar is told to leave it out. BuildRoad names the road layer through a
 * static call that takes no engine, so that name is shared state and is cleared after use. One
 * test checks the per-engine vehicle registry, and the last compares two engines exactly.
 */
#include "VehicleRoad.h"
#include "platform/engine/Simulation.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicles/PlayerVehicles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace platform;
using namespace vehicles_test;

class CarControllerTest : public ::testing::Test {
protected:
    // A fixture destructor runs even when an ASSERT leaves the test early, so the layer name does
    // not leak into the next test.
    ~CarControllerTest() override { Layers::SetName(ROAD_LAYER, ""); }

    Simulation sim{50};  ///< one fixed step of 0.02 s per frame
};

// With 30 blocks of 100 the finishing line stands at z = 3000. The predicate given to
// SimulateUntil doubles as a sampler: besides looking for the finish, it records the extremes that
// are checked afterwards.
TEST_F(CarControllerTest, AutoDriverStaysOnA30BlockRoadAndFinishesOnce) {
    BuildRoad(sim.engine(), 30);
    CarController* car = MakeCar(sim.engine(), {1.5f, 1, 5});
    auto* probe = car->gameObject().AddComponent<FinishProbe>();
    // Negative means not reached yet. The predicate writes it only while it is negative, so the
    // first crossing is kept, and a car that never gets there fails the lower bound of 60.
    double at2000 = -1;
    // The starting values are back to front, so the first sample, near y = 1, replaces both lowest
    // and highest.
    float lowest = 10, highest = -10, widest = 0;
    const bool finished = sim.SimulateUntil(
        [&] {
            const Vector3 p = car->transform().position();
            lowest = std::min(lowest, p.y);
            highest = std::max(highest, p.y);
            // The first two seconds are left out because the car starts 1.5 off the centre line
            // and is still steering towards it.
            if (sim.engine().time.time > 2) widest = std::max(widest, std::fabs(p.x));
            if (at2000 < 0 && p.z >= 2000) at2000 = sim.engine().time.fixedTime;
            return probe->enters > 0;
        },
        200);
    ASSERT_TRUE(finished) << "stopped at z = " << car->transform().position().z;
    car->forceBrakes = true;  // as the race end does
    // The finishing block has a deck of its own, 100 long, so there is road to stop on past the
    // line. The time also gives a second trigger entry the chance to show up.
    sim.Simulate(8);
    EXPECT_EQ(probe->enters, 1);
    EXPECT_LT(car->Speed(), 1);
    EXPECT_GT(lowest, 0.2f);
    EXPECT_LT(highest, 1.5f);
    EXPECT_LT(widest, 2.5f);  // settled onto the centre line from 1.5 off it
    // Covering 2000 m in 60 to 90 s means an average between about 33 and 22 m/s, or 120 and 80
    // km/h.
    EXPECT_GT(at2000, 60);
    EXPECT_LT(at2000, 90);
    std::printf("car: 2000 m in %.1f s, finishing line (3000 m) at %.1f s\n", at2000,
                probe->firstEnterTime);
}

TEST_F(CarControllerTest, KinematicSwitchFreezesTheCarAndReleasesIt) {
    BuildRoad(sim.engine(), 2);
    CarController* car = MakeCar(sim.engine(), {0, 1, 5});
    sim.Simulate(4);
    ASSERT_GT(car->Speed(), 30);
    car->SetKinematic(true);
    // The reference position is read after one step with the switch on. The comparison below is
    // exact, so any movement during that step would otherwise count as a failure.
    sim.Step();
    const Vector3 frozen = car->transform().position();
    sim.Simulate(2);
    EXPECT_TRUE(car->IsKinematic());
    EXPECT_EQ(car->transform().position(), frozen);
    EXPECT_LT(car->Speed(), 0.01f);
    car->SetKinematic(false);
    sim.Simulate(2);
    EXPECT_GT(car->transform().position().z, frozen.z + 5);
}

TEST_F(CarControllerTest, ForceBrakesStopTheCarWhateverTheInputs) {
    BuildRoad(sim.engine(), 3);
    CarController* car = MakeCar(sim.engine(), {0, 1, 5});
    sim.Simulate(5);
    ASSERT_GT(car->Speed(), 60);
    car->forceBrakes = true;  // the driver keeps full throttle on
    sim.Simulate(6);
    EXPECT_LT(car->Speed(), 0.5f);
    const Vector3 held = car->transform().position();
    sim.Simulate(2);
    EXPECT_LT(Vector3::Distance(car->transform().position(), held), 0.05f);
    // The throttle is still on, so clearing the flag is enough to set the car moving again.
    car->forceBrakes = false;
    sim.Simulate(2);
    EXPECT_GT(car->Speed(), 20);
}

TEST_F(CarControllerTest, WithoutControlTheInputsAreIgnored) {
    BuildRoad(sim.engine(), 1);
    CarController* car = MakeCar(sim.engine(), {0, 1, 5});
    car->SetCanControl(false);
    sim.Simulate(3);
    EXPECT_LT(car->Speed(), 1);
    // The car is dropped from y = 1. Four wheels on the ground show that it has landed, so the low
    // speed is not that of a car still in the air.
    EXPECT_EQ(car->WheelsOnGround(), 4);
    car->SetCanControl(true);
    sim.Simulate(2);
    EXPECT_GT(car->Speed(), 20);
}

TEST_F(CarControllerTest, ReverseThrottleBacksUpToItsLimit) {
    BuildRoad(sim.engine(), 1);
    // Without an AutoDriver nothing overwrites the throttle set below. Starting at z = 50, halfway
    // along the block, leaves road behind the car to reverse on.
    CarController* car = MakeCar(sim.engine(), {0, 1, 50}, false);
    car->throttleInput = -1;
    sim.Simulate(5);
    EXPECT_LT(car->ForwardSpeed(), -15);
    // Forward speed is negative in reverse, so the limit is a lower bound, with 1 to spare.
    EXPECT_GT(car->ForwardSpeed(), -car->tuning.reverseTopSpeed - 1);
    EXPECT_LT(car->transform().position().z, 45);
}

TEST_F(CarControllerTest, ActivePlayerVehicleIsPerEngineAndClearedWithTheCar) {
    Simulation other{50};
    CarController* car = MakeCar(sim.engine(), {0, 1, 0}, false);
    PlayerVehicles::RegisterPlayerVehicle(sim.engine(), car);
    EXPECT_EQ(PlayerVehicles::ActivePlayerVehicle(sim.engine()), car);
    EXPECT_EQ(PlayerVehicles::ActivePlayerVehicle(other.engine()), nullptr);
    PlayerVehicles::SetDashboard(sim.engine(), false);
    EXPECT_FALSE(PlayerVehicles::DashboardShown(sim.engine()));
    EXPECT_TRUE(PlayerVehicles::DashboardShown(other.engine()));
    PlayerVehicles::SetDashboard(sim.engine(), true);
    // Once the following step has run, the registry must give null and not a pointer to the
    // destroyed car.
    GameObject::Destroy(&car->gameObject());
    sim.Step();
    EXPECT_EQ(PlayerVehicles::ActivePlayerVehicle(sim.engine()), nullptr);
}

// Two clients in one process: the same road and inputs give the same car, step for step.
TEST(CarDeterminismTest, TwoWorldsSideBySideStayIdentical) {
    Simulation first{50}, second{50};
    BuildRoad(first.engine(), 5, true);
    BuildRoad(second.engine(), 5, true);
    CarController* a = MakeCar(first.engine(), {1, 1, 5});
    CarController* b = MakeCar(second.engine(), {1, 1, 5});
    // Ten rounds of 50 steps, one second each. Even rounds steer towards x = -2 and odd ones
    // towards x = 2, so steering is compared as well as straight running.
    for (int round = 0; round < 10; ++round) {
        // Interleaved, with a swerve both drivers make at the same time.
        a->GetComponent<AutoDriver>()->centerX = b->GetComponent<AutoDriver>()->centerX =
            round % 2 ? 2.0f : -2.0f;
        a->GetComponent<AutoDriver>()->useFixedCenter = true;
        b->GetComponent<AutoDriver>()->useFixedCenter = true;
        first.Step(50);
        second.Step(50);
        // Equality is exact on purpose, since a tolerance would hide a small drift that grows
        // later. ASSERT stops at the first round that differs, which tells when the two worlds
        // parted.
        ASSERT_EQ(a->transform().position(), b->transform().position()) << "round " << round;
        ASSERT_EQ(a->transform().rotation(), b->transform().rotation()) << "round " << round;
    }
    // Two cars that never moved would also be equal, so this proves that they drove.
    EXPECT_GT(a->transform().position().z, 150);
    Layers::SetName(ROAD_LAYER, "");
}

}  // namespace
