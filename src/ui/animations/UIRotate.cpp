/*
 * Turns an element's content about z from zero degrees to finalRotation, replacing its earlier
 * rotation. Content() is asked on each call, so a panel bound late is still picked up, and without
 * one only the running flag changes.
 */
#include "ui/animations/UIRotate.h"

#include "platform/engine/Quaternion.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "ui/animations/AnimationCurveField.h"

namespace UISystem {

void UIRotate::OnAnimationRunning(float percentage) {
    isAnimationRunning = true;
    // A finalRotation of 90 at percentage 0.5 gives 45 degrees.
    if (auto* content = Content())
        content->transform().localRotation =
            platform::Quaternion::Euler(0, 0, finalRotation * percentage);
}

void UIRotate::OnAnimationEnded() {
    isAnimationRunning = false;
    if (auto* content = Content())
        content->transform().localRotation = platform::Quaternion::Euler(0, 0, finalRotation);
}

}  // namespace UISystem

KV_REGISTER_COMPONENT_AS(UISystem::UIRotate, UIRotate,
                         f.Field("uIAnimationType", &UISystem::UIRotate::uIAnimationType),
                         f.Field("animationCurve", &UISystem::UIRotate::animationCurve),
                         f.Field("finalRotation", &UISystem::UIRotate::finalRotation));
