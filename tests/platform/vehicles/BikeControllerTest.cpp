/*
 * Rides a simulated bike along a built road and checks its speed, lean, pose and crash state after
 * set stretches of simulated time. Each test builds the road, places a bike just above it, then
 * either lets a driver steer or writes the input fields itself. Inputs stay as written until
 * something changes them, so one write often covers several simulated seconds, and the order of
 * writes and steps is part of what is tested. Early assertions on speed make sure that a later
 * stop, crash or turn starts from a moving bike.
 */
#include "VehicleRoad.h"
#include "platform/engine/Simulation.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

using namespace platform;
using namespace vehicles_test;

class BikeControllerTest : public ::testing::Test {
protected:
    // The layer name is set through a static call, not on this test's engine, so it is cleared
    // here to keep it from carrying over into the next test.
    ~BikeControllerTest() override { Layers::SetName(ROAD_LAYER, ""); }

    Simulation sim{50};
};

TEST_F(BikeControllerTest, AutoDriverRidesA20BlockRoadUpright) {
    BuildRoad(sim.engine(), 20);
    BikeController* bike = MakeBike(sim.engine(), {1, 0.8f, 5});
    auto* probe = bike->gameObject().AddComponent<FinishProbe>();
    float widest = 0, mostLean = 0;
    const bool finished = sim.SimulateUntil(
        [&] {
            const Vector3 p = bike->transform().position();
            EXPECT_FALSE(bike->IsCrashed()) << "at z = " << p.z;
            // The bike starts 1 m off the middle, so its first two seconds are left out of the
            // sideways measure.
            if (sim.engine().time.time > 2) widest = std::max(widest, std::fabs(p.x));
            mostLean = std::max(mostLean, std::fabs(bike->LeanAngle()));
            // A crash ends the run as well, so a failed ride does not go on for the full 150 s.
            // That is why the crash state is checked again afterwards: finished alone does not
            // mean the line was reached.
            return probe->enters > 0 || bike->IsCrashed();
        },
        150);
    ASSERT_TRUE(finished);
    EXPECT_FALSE(bike->IsCrashed());
    EXPECT_LT(widest, 2.5f);
    EXPECT_LT(mostLean, 20);
    // 2,000 m in 60 to 90 s is a mean speed of 120 down to 80 km/h.
    EXPECT_GT(probe->firstEnterTime, 60);
    EXPECT_LT(probe->firstEnterTime, 90);
    EXPECT_EQ(bike->WheelsOnRoad(), 2);
    EXPECT_NE(bike->backWheel->localRotation, Quaternion::Identity());  // the models turn
    std::printf("bike: 2000 m in %.1f s at up to %.0f km/h\n", probe->firstEnterTime,
                bike->Speed());
}

TEST_F(BikeControllerTest, SteeredHardOffTheRoadItCrashes) {
    BuildRoad(sim.engine(), 3);
    BikeController* bike = MakeBike(sim.engine(), {0, 0.8f, 5}, false);
    bike->accelFwd = 1;
    sim.Simulate(3);
    ASSERT_FALSE(bike->IsCrashed());
    ASSERT_GT(bike->Speed(), 40);
    bike->steerAmount = 1;
    ASSERT_TRUE(sim.SimulateUntil([&] { return bike->IsCrashed(); }, 5));
    // Either side counts; the crash must come no more than 1 m inside the road's edge.
    EXPECT_GT(std::fabs(bike->transform().position().x), ROAD_WIDTH / 2 - 1);
    sim.Simulate(1);
    EXPECT_TRUE(bike->IsCrashed());
    EXPECT_LT(bike->transform().position().y, -1);  // over the edge, not riding beside the road
}

TEST_F(BikeControllerTest, HittingAWallCrashesAndRecoverPutsItBackOnTheRoad) {
    BuildRoad(sim.engine(), 2);
    GameObject* wall = GameObject::Create(sim.engine(), sim.engine().scenes.ActiveScene(), "Wall");
    // The box is 1 m deep around z = 80, so its near face is at 79.5. A crash beyond z = 75 is
    // therefore put down to the wall and not to the ride up to it.
    wall->transform().localPosition = {0, 1, 80};
    wall->AddComponent<BoxCollider>()->size = {10, 2, 1};
    BikeController* bike = MakeBike(sim.engine(), {0, 0.8f, 5}, false);
    bike->tuning.autoRecoverTime = 0;
    bike->accelFwd = 1;
    ASSERT_TRUE(sim.SimulateUntil([&] { return bike->IsCrashed(); }, 15));
    EXPECT_GT(bike->transform().position().z, 75);
    sim.Simulate(4);
    EXPECT_TRUE(bike->IsCrashed());  // no recovery by itself when switched off
    // The throttle goes off before the recovery, or the bike would pull away again and the low
    // speed expected below would not hold.
    bike->accelFwd = 0;
    bike->Recover();
    EXPECT_FALSE(bike->IsCrashed());
    sim.Simulate(1);
    EXPECT_FALSE(bike->IsCrashed());
    EXPECT_LT(std::fabs(bike->LeanAngle()), 5);
    EXPECT_LT(bike->Speed(), 2);
    EXPECT_GT(bike->transform().position().y, 0.2f);
}

TEST_F(BikeControllerTest, ACrashRecoversByItselfAfterItsTime) {
    BuildRoad(sim.engine(), 2);
    BikeController* bike = MakeBike(sim.engine(), {0, 0.8f, 5}, false);
    bike->tuning.autoRecoverTime = 2;
    sim.Simulate(1);
    // The crash is set by hand, so the timing is exact: 1 s later the 2 s are not yet over, and at
    // 2.5 s they are.
    bike->crash = true;
    sim.Simulate(1);
    EXPECT_TRUE(bike->IsCrashed());
    sim.Simulate(1.5);
    EXPECT_FALSE(bike->IsCrashed());
}

TEST_F(BikeControllerTest, BrakeAndReverseInputs) {
    BuildRoad(sim.engine(), 2);
    BikeController* bike = MakeBike(sim.engine(), {0, 0.8f, 5}, false);
    bike->accelFwd = 1;
    sim.Simulate(3);
    ASSERT_GT(bike->Speed(), 40);
    bike->brake = true;  // the race end's hold: brake on, reverse while rolling
    // The throttle is still at 1 here, so the stop also shows that the brake wins over it. The
    // reverse input stays set and takes effect once the brake is off.
    bike->accelBack = -1;
    sim.Simulate(3);
    EXPECT_LT(bike->Speed(), 1);
    bike->brake = false;
    bike->accelFwd = 0;
    sim.Simulate(3);
    EXPECT_LT(bike->ForwardSpeed(), -5);
    EXPECT_GT(bike->ForwardSpeed(), -bike->tuning.reverseTopSpeed - 1);
}

TEST_F(BikeControllerTest, AHeldBikeStopsAndNoInputReachesItUntilReleased) {
    BuildRoad(sim.engine(), 4);
    BikeController* bike = MakeBike(sim.engine(), {0, 0.8f, 5});  // the driver at full gas
    sim.Simulate(3);
    ASSERT_GT(bike->Speed(), 40);
    bike->SetHeld(true);
    EXPECT_TRUE(bike->brake);
    sim.Simulate(3);
    EXPECT_LT(bike->Speed(), 1);
    EXPECT_EQ(bike->accelFwd, 0) << "the driver wrote no throttle while held";
    EXPECT_EQ(bike->steerAmount, 0);
    bike->accelFwd = 1;  // a write from elsewhere does not move it either
    sim.Simulate(1);
    EXPECT_LT(bike->Speed(), 1);
    bike->SetHeld(false);
    EXPECT_FALSE(bike->brake);
    sim.Simulate(2);
    EXPECT_GT(bike->Speed(), 20) << "released, the driver rides on";
}

TEST_F(BikeControllerTest, UnderExternalControlThePoseComesFromOutside) {
    BuildRoad(sim.engine(), 2);
    BikeController* bike = MakeBike(sim.engine(), {0, 0.8f, 5}, false);
    bike->SetExternalControl(true);
    bike->accelFwd = 1;
    bike->crash = true;
    for (int i = 1; i <= 50; ++i) {
        // Fifty steps of 0.5 m lead from z = 5 to z = 30. Throttle and crash are both set
        // meanwhile, so any motion of the bike's own would show as a different z or y.
        bike->transform().SetPosition({0, 0.8f, 5 + 0.5f * i});
        sim.Step();
    }
    EXPECT_TRUE(bike->rigidbody()->isKinematic);
    EXPECT_NEAR(bike->transform().position().z, 30, 1e-3f);
    EXPECT_NEAR(bike->transform().position().y, 0.8f, 1e-3f);
    EXPECT_TRUE(bike->IsCrashed());  // as written from outside, never cleared by the bike
    bike->SetExternalControl(false);
    // The crash flag must be cleared by hand, since the bike left it alone. The throttle written
    // earlier is still 1 and carries the bike on from z = 30.
    bike->crash = false;
    sim.Simulate(2);
    EXPECT_FALSE(bike->rigidbody()->isKinematic);
    EXPECT_GT(bike->transform().position().z, 32);
}

}  // namespace
