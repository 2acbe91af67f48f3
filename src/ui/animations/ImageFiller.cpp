#include "ui/animations/ImageFiller.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "ui/animations/AnimationCurveField.h"

namespace UISystem {

void ImageFiller::OnCreate() {
    image = GetComponent<platform::Image>();
    Animatable::OnCreate();
}

void ImageFiller::OnAnimationRunning(float percentage) {
    Animatable::OnAnimationRunning(percentage);
    if (image) image->SetFillAmount(percentage);
}

}  // namespace UISystem

KV_REGISTER_COMPONENT_AS(UISystem::ImageFiller, ImageFiller,
                         f.Field("shouldAnimateWhenScreenIsShowed",
                                 &UISystem::ImageFiller::shouldAnimateWhenScreenIsShowed),
                         f.Field("animationType", &UISystem::ImageFiller::animationType),
                         f.Field("cycleType", &UISystem::ImageFiller::cycleType),
                         f.Field("curve", &UISystem::ImageFiller::curve),
                         f.Field("cycleDelay", &UISystem::ImageFiller::cycleDelay),
                         f.Field("delay", &UISystem::ImageFiller::delay),
                         f.Field("duration", &UISystem::ImageFiller::duration));
