/*
 * Drives a widget's local scale from fromScale towards toScale, then leaves it at finalScale,
 * which may differ from toScale. Each hook calls the base class first and then writes the whole
 * scale.
 */
#include "ui/animations/Scale.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "ui/animations/AnimationCurveField.h"

namespace UISystem {

void Scale::OnAnimationStarted() {
    Animatable::OnAnimationStarted();
    transform().localScale = fromScale;
}

void Scale::OnAnimationEnded() {
    Animatable::OnAnimationEnded();
    transform().localScale = finalScale;
}

void Scale::OnAnimationRunning(float percentage) {
    Animatable::OnAnimationRunning(percentage);
    // Unclamped, so a percentage of 1.1 from 0 to 1 gives 1.1, an overshoot.
    transform().localScale = platform::Vector3::LerpUnclamped(fromScale, toScale, percentage);
}

}  // namespace UISystem

KV_REGISTER_COMPONENT_AS(UISystem::Scale, Scale, UISystem::Animatable::Fields(f),
                         f.Field("fromScale", &UISystem::Scale::fromScale),
                         f.Field("toScale", &UISystem::Scale::toScale),
                         f.Field("finalScale", &UISystem::Scale::finalScale));
