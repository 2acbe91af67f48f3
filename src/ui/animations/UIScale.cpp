/*
 * Scales an element's content from initScale to finalScale, driven by a percentage that the
 * animator has already passed through the curve. Without a content panel only the running flag
 * changes.
 */
#include "ui/animations/UIScale.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "ui/animations/AnimationCurveField.h"

namespace UISystem {

void UIScale::OnAnimationRunning(float percentage) {
    isAnimationRunning = true;
    if (auto* content = Content()) {
        const platform::Vector3 s =
            platform::Vector3::LerpUnclamped(initScale, finalScale, percentage);
        // Only x and y follow the blend, with z held at 0; the end hook writes finalScale whole,
        // including its z.
        content->transform().localScale = {s.x, s.y, 0};
    }
}

void UIScale::OnAnimationEnded() {
    isAnimationRunning = false;
    if (auto* content = Content()) content->transform().localScale = finalScale;
}

}  // namespace UISystem

KV_REGISTER_COMPONENT_AS(UISystem::UIScale, UIScale,
                         f.Field("uIAnimationType", &UISystem::UIScale::uIAnimationType),
                         f.Field("animationCurve", &UISystem::UIScale::animationCurve),
                         f.Field("initScale", &UISystem::UIScale::initScale),
                         f.Field("finalScale", &UISystem::UIScale::finalScale));
