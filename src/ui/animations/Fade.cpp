/*
 * Drives an image's alpha from the animation hooks: the start value, a blend on each step, then a
 * closing value. A widget without an image still runs its timing and events.
 */
#include "ui/animations/Fade.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "ui/animations/AnimationCurveField.h"

namespace UISystem {

namespace {
void SetAlpha(platform::Image* image, float alpha) {
    if (image) image->color.a = alpha;
}
}  // namespace

// The image is fetched before the base class registers this widget with the animator.
void Fade::OnCreate() {
    image = GetComponent<platform::Image>();
    Animatable::OnCreate();
}

void Fade::OnAnimationStarted() {
    Animatable::OnAnimationStarted();
    SetAlpha(image, fromAlpha);
}

void Fade::OnAnimationEnded() {
    Animatable::OnAnimationEnded();
    SetAlpha(image, finalAlpha);
}

void Fade::OnAnimationRunning(float percentage) {
    Animatable::OnAnimationRunning(percentage);
    // From 0.2 to 1, a percentage of 0.5 gives 0.6.
    SetAlpha(image, fromAlpha + (toAlpha - fromAlpha) * percentage);
}

}  // namespace UISystem

KV_REGISTER_COMPONENT_AS(UISystem::Fade, Fade, UISystem::Animatable::Fields(f),
                         f.Field("fromAlpha", &UISystem::Fade::fromAlpha),
                         f.Field("toAlpha", &UISystem::Fade::toAlpha),
                         f.Field("finalAlpha", &UISystem::Fade::finalAlpha));
