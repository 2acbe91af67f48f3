/*
 * Sets a widget's local rotation about z as an absolute angle, so whatever rotation it had before
 * is overwritten, not added to. The start and end hooks both set finalRotation; between them the
 * angle is a share of targetRotation.
 */
#include "ui/animations/Rotate.h"

#include "platform/engine/Quaternion.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "ui/animations/AnimationCurveField.h"

namespace UISystem {

namespace {
void Turn(platform::Transform& t, float degrees) {
    t.localRotation = platform::Quaternion::Euler(0, 0, degrees);
}
}  // namespace

void Rotate::OnAnimationStarted() {
    Animatable::OnAnimationStarted();
    Turn(transform(), finalRotation);
}

void Rotate::OnAnimationEnded() {
    Animatable::OnAnimationEnded();
    Turn(transform(), finalRotation);
}

void Rotate::OnAnimationRunning(float percentage) {
    Animatable::OnAnimationRunning(percentage);
    // A target of 360 at percentage 0.25 gives 90 degrees.
    Turn(transform(), targetRotation * percentage);
}

}  // namespace UISystem

// "Rotate" names the free-standing rotator; the widget animation takes the longer name.
KV_REGISTER_COMPONENT_AS(UISystem::Rotate, RotateAnimation, UISystem::Animatable::Fields(f),
                         f.Field("targetRotation", &UISystem::Rotate::targetRotation),
                         f.Field("finalRotation", &UISystem::Rotate::finalRotation));
