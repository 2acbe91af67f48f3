// The decorative rotators over one simulated second.
#include "core/CommanTickManager/ProcessingUpdate.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/RectTransform.h"
#include "ui/rotators/DynamicObjectRotation.h"
#include "ui/rotators/Rotate.h"
#include "ui/rotators/Rotate360.h"
#include "ui/rotators/RotateObj.h"

#include <gtest/gtest.h>

namespace Korvane {
namespace {

using platform::GameObject;

class RotatorsTest : public ::testing::Test {
protected:
    platform::Simulation sim{50};
};

// The object starts at 30 degrees, and half a second at 100 degrees a second adds 50, hence 80. A
// result of 50 would mean that the rotator had dropped the starting angle.
TEST_F(RotatorsTest, RotateTurns100DegreesPerSecondAboutTheVerticalFromItsStart) {
    GameObject* object = GameObject::Create("Spinner");
    object->transform().SetLocalEulerAngles({0, 30, 0});
    object->AddComponent<Rotate>();
    sim.Simulate(0.5);
    EXPECT_NEAR(object->transform().localEulerAngles().y, 80, 2.5f);
}

TEST_F(RotatorsTest, RotateObjTurnsAboutTheForwardAxisAtItsSpeed) {
    GameObject* object = GameObject::Create("Spinner");
    object->AddComponent<RotateObj>()->speed = 45;
    sim.Simulate(1.0);
    EXPECT_NEAR(platform::RectTransform::ViewAxisDegrees(object->transform().localRotation), 45,
                1.5f);
}

// The rotator gets a tick manager to register with before it is added. One second at 60 degrees a
// second gives 60.
TEST_F(RotatorsTest, Rotate360TurnsOnlyWhileRegisteredWithTheTickManager) {
    GameObject::Create("TickManager")->AddComponent<CommanTickManager::ProcessingUpdate>();
    GameObject* object = GameObject::Create("Spinner");
    auto* rotator = object->AddComponent<Rotate360>();
    rotator->rotationSpeed = 60;
    sim.Simulate(1.0);
    EXPECT_NEAR(object->transform().localEulerAngles().y, 60, 2);
    rotator->SetEnabled(false);
    // The angle is read after disabling, so the last check can demand exact equality, free of the
    // 2 degree tolerance allowed above.
    const float stopped = object->transform().localEulerAngles().y;
    sim.Simulate(1.0);
    EXPECT_FLOAT_EQ(object->transform().localEulerAngles().y, stopped);
}

// A turn in two seconds is 180 degrees a second, so the first check expects 180. After 2.5 seconds
// in total the object has turned 450 degrees, which reads as 90 once the full turn is taken off.
TEST_F(RotatorsTest, DynamicObjectRotationMakesAFullTurnEveryTwoSeconds) {
    GameObject* object = GameObject::Create("Spinner");
    object->AddComponent<DynamicObjectRotation>();
    sim.Simulate(1.0);
    EXPECT_NEAR(platform::RectTransform::ViewAxisDegrees(object->transform().localRotation), 180,
                2);
    sim.Simulate(1.5);  // into the second turn
    EXPECT_NEAR(platform::RectTransform::ViewAxisDegrees(object->transform().localRotation), 90, 8);
}

}  // namespace
}  // namespace Korvane
