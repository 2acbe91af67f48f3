/*
 * Checks the camera shot that plays when a race ends. Build() sets up a car and a follow camera in
 * one of two layouts, adds the shot and lets the scene settle. The tests then raise the static
 * GameManager::OnRaceEnds event and simulate time, watching the camera glide to its final local
 * position while it turns to the car. A disabled shot must ignore the event.
 */
#include "race/RaceFinishCameraAnimation.h"

#include "core/GameEnums.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/engine/Transform.h"
#include "platform/vehicles/VehicleFollowCamera.h"
#include "race/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Korvane::Tests {
namespace {

/// A car standing at the finish and the race camera: a follow camera with the camera object
/// under it, or (`ownFollow`) one object that is both.
class RaceFinishCameraAnimationTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Either pointer is null if the test did not get as far as Build().
        for (platform::GameObject* object : {car, rig})
            if (object) platform::GameObject::Destroy(object);
        sim.Step();
        GameEnums::vehicleType = VehicleType::Car;
    }

    // With ownFollow false the shot sits on a child of the follow camera's object; with true it
    // shares that object. The two layouts lead to different handling at the race end.
    RaceFinishCameraAnimation& Build(bool ownFollow) {
        car = platform::GameObject::Create("Car");
        car->transform().SetPosition({2, 0, 400});
        rig = platform::GameObject::Create("Main Camera");
        follow = rig->AddComponent<platform::VehicleFollowCamera>();
        follow->SetTarget(&car->transform());
        platform::GameObject* camera = rig;
        if (!ownFollow) {
            camera = platform::GameObject::Create("Camera");
            camera->transform().SetParent(&rig->transform(), false);
        }
        auto* shot = camera->AddComponent<RaceFinishCameraAnimation>();
        shot->moveSpeed = 2;
        shot->finalCameraPos = {4, 2, 6};
        // Half a second lets the follow camera act on its target before a test records the
        // starting position.
        sim.Simulate(0.5);
        return *shot;
    }

    /// The angle in degrees between the camera's view and the direction to the car.
    static float OffAxis(const platform::Transform& camera, const platform::Transform& target) {
        // Normalized to unit length, so that the dot product with the forward direction is the
        // cosine of the angle.
        const platform::Vector3 to = (target.position() - camera.position()).Normalized();
        const float cosine = platform::Vector3::Dot(camera.forward(), to);
        // Rounding can push the cosine slightly past 1, where acos would give NaN, hence the
        // clamp. The factor turns radians into degrees: a cosine of 0.5 gives 60.
        return std::acos(std::clamp(cosine, -1.0f, 1.0f)) * 57.29578f;
    }

    platform::Simulation sim;
    platform::GameObject* car = nullptr;
    platform::GameObject* rig = nullptr;
    platform::VehicleFollowCamera* follow = nullptr;
};

TEST_F(RaceFinishCameraAnimationTest, TheRaceEndGlidesTheCameraToItsPlaceLookingAtTheCar) {
    RaceFinishCameraAnimation& shot = Build(false);
    EXPECT_FALSE(shot.shouldAnimateForFinish);
    // The local position is taken because finalCameraPos is compared in the space of the camera's
    // parent.
    const platform::Vector3 before = shot.transform().localPosition;
    // The checks follow without a step, so the shot must react inside Raise().
    GameManager::OnRaceEnds.Raise();
    EXPECT_TRUE(shot.shouldAnimateForFinish);
    EXPECT_EQ(shot.lookAtSource, &car->transform());
    EXPECT_EQ(shot.lookAtWeight, 1);
    sim.Simulate(0.1);
    // After 0.1 seconds the camera need only be nearer than at the start; arrival within 0.05 is
    // asked for after five more seconds.
    const float early = (shot.transform().localPosition - shot.finalCameraPos).Magnitude();
    EXPECT_LT(early, (before - shot.finalCameraPos).Magnitude());
    sim.Simulate(5);
    EXPECT_LT((shot.transform().localPosition - shot.finalCameraPos).Magnitude(), 0.05f);
    EXPECT_LT(OffAxis(shot.transform(), car->transform()), 1.0f);
    // The camera is a child here, so the follow camera above it may keep running without fighting
    // the glide.
    EXPECT_TRUE(follow->enabled());
}

TEST_F(RaceFinishCameraAnimationTest, AFollowCameraThatIsTheCameraRidesWithTheCar) {
    RaceFinishCameraAnimation& shot = Build(true);
    GameManager::OnRaceEnds.Raise();
    // Here both components would move the same object, so the follow camera has to be switched off
    // and the camera becomes a child of the car. Its final place is then relative to the car: with
    // the unturned car at (2, 0, 400), the offset (4, 2, 6) lies at (6, 2, 406).
    EXPECT_FALSE(follow->enabled());
    EXPECT_EQ(shot.transform().parent(), &car->transform());
    sim.Simulate(5);
    EXPECT_LT((shot.transform().localPosition - shot.finalCameraPos).Magnitude(), 0.05f);
    EXPECT_LT(OffAxis(shot.transform(), car->transform()), 1.0f);
}

TEST_F(RaceFinishCameraAnimationTest, ADisabledShotDoesNotHearTheRaceEnd) {
    RaceFinishCameraAnimation& shot = Build(false);
    // The shot was enabled during Build(), so this checks that disabling it also takes it off the
    // event.
    shot.SetEnabled(false);
    GameManager::OnRaceEnds.Raise();
    EXPECT_FALSE(shot.shouldAnimateForFinish);
}

}  // namespace
}  // namespace Korvane::Tests
