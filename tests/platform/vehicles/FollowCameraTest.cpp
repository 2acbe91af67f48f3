/*
 * Lets a car and a bike drive along the test road and measures where their follow cameras settle
 * relative to them. Adding a camera component also makes it the one PlayerVehicles returns for
 * that engine. The offsets mean something only after a few seconds of driving, when the camera has
 * caught up with its vehicle, so the tests simulate first and measure afterwards.
 */
#include "VehicleRoad.h"
#include "platform/engine/Simulation.h"
#include "platform/vehicles/BikeFollowCamera.h"
#include "platform/vehicles/PlayerVehicles.h"
#include "platform/vehicles/VehicleFollowCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace platform;
using namespace vehicles_test;

class FollowCameraTest : public ::testing::Test {
protected:
    ~FollowCameraTest() override { Layers::SetName(ROAD_LAYER, ""); }

    GameObject* Camera() {
        return GameObject::Create(sim.engine(), sim.engine().scenes.ActiveScene(), "Camera");
    }

    Simulation sim{50};
};

TEST_F(FollowCameraTest, CarCameraFollowsTheActivePlayerVehicleFromBehindAndAbove) {
    BuildRoad(sim.engine(), 3);
    CarController* car = MakeCar(sim.engine(), {0, 1, 5});
    auto* camera = Camera()->AddComponent<VehicleFollowCamera>();
    EXPECT_EQ(PlayerVehicles::PlayerCamera(sim.engine()), camera);
    PlayerVehicles::RegisterPlayerVehicle(sim.engine(), car);  // no target: the active car
    sim.Simulate(6);
    const Vector3 offset = camera->transform().position() - car->transform().position();
    // Behind by its distance plus the steady lag of an exponential chase at this speed.
    const float speed = car->Speed() / 3.6f;
    // Speed() is in km/h, hence the division by 3.6 above. A chase that closes the gap at rate k
    // trails a target moving at v by v / k: at 72 km/h, or 20 m/s, a damping of 5 would add 4 to
    // the distance.
    EXPECT_NEAR(offset.z, -camera->distance - speed / camera->positionDamping, 0.5f);
    EXPECT_NEAR(offset.y, camera->height, 0.5f);
    EXPECT_NEAR(offset.x, 0, 0.5f);
    const Vector3 look = camera->transform().forward();
    EXPECT_GT(look.z, 0.9f);  // looking ahead at the car
    EXPECT_LT(look.y, 0);
    GameObject::Destroy(&camera->gameObject());
    sim.Step();
    EXPECT_EQ(PlayerVehicles::PlayerCamera(sim.engine()), nullptr);
    PlayerVehicles::RegisterPlayerVehicle(sim.engine(), nullptr);
}

TEST_F(FollowCameraTest, BikeCameraHoldsStillWhileItsBikeIsCrashed) {
    BuildRoad(sim.engine(), 3);
    BikeController* bike = MakeBike(sim.engine(), {0, 0.8f, 5});
    auto* camera = Camera()->AddComponent<BikeFollowCamera>();
    EXPECT_EQ(PlayerVehicles::BikeCamera(sim.engine()), camera);
    camera->SetPlayer(bike);
    sim.Simulate(4);
    const Vector3 offset = camera->transform().position() - bike->transform().position();
    EXPECT_LT(offset.z, -2);
    EXPECT_NEAR(offset.y, camera->height, 0.5f);
    bike->crash = true;
    // The camera gets one step with the crash flag set before its position is taken. From then on
    // it must not move at all, so the comparison has no tolerance.
    sim.Step();
    const Vector3 held = camera->transform().position();
    sim.Simulate(1);
    EXPECT_EQ(camera->transform().position(), held);
}

}  // namespace
