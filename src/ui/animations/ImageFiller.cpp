/*
 * Writes the curve's value straight into the image's fill amount on each step; a widget without an
 * image keeps its timing and events.
 */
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

KV_REGISTER_COMPONENT_AS(UISystem::ImageFiller, ImageFiller, UISystem::Animatable::Fields(f));
