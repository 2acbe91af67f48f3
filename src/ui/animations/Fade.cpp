#include "ui/animations/Fade.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "ui/animations/AnimationCurveField.h"

namespace UISystem {

namespace {
void SetAlpha(platform::Image* image, float alpha) {
    if (image) image->color.a = alpha;
}
}  // namespace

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
    SetAlpha(image, fromAlpha + (toAlpha - fromAlpha) * percentage);
}

}  // namespace UISystem

KV_REGISTER_COMPONENT_AS(
    UISystem::Fade, Fade,
    f.Field("shouldAnimateWhenScreenIsShowed", &UISystem::Fade::shouldAnimateWhenScreenIsShowed),
    f.Field("animationType", &UISystem::Fade::animationType),
    f.Field("cycleType", &UISystem::Fade::cycleType), f.Field("curve", &UISystem::Fade::curve),
    f.Field("cycleDelay", &UISystem::Fade::cycleDelay), f.Field("delay", &UISystem::Fade::delay),
    f.Field("duration", &UISystem::Fade::duration),
    f.Field("fromAlpha", &UISystem::Fade::fromAlpha), f.Field("toAlpha", &UISystem::Fade::toAlpha),
    f.Field("finalAlpha", &UISystem::Fade::finalAlpha));
