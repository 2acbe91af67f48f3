/*
 * Moves an image's texture offset by a fixed amount on each animation step. The curve's value does
 * not affect the distance; the offset carries on across cycles and restarts, and only OnCreate
 * resets it.
 */
#include "ui/animations/ImageScroller.h"

#include "platform/engine/Time.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "ui/animations/AnimationCurveField.h"

namespace UISystem {

void ImageScroller::OnCreate() {
    image = GetComponent<platform::Image>();
    scroll = {0, 0};
    if (image) image->textureOffset = scroll;
    Animatable::OnCreate();
}

void ImageScroller::OnAnimationRunning(float percentage) {
    Animatable::OnAnimationRunning(percentage);
    // At speed 0.01 and a 0.02 s step, the offset grows by 0.0002.
    scroll = scroll + speed * platform::Time::FixedDeltaTime();
    if (image) image->textureOffset = scroll;
}

}  // namespace UISystem

KV_REGISTER_COMPONENT_AS(UISystem::ImageScroller, ImageScroller, UISystem::Animatable::Fields(f),
                         f.Field("speed", &UISystem::ImageScroller::speed));
