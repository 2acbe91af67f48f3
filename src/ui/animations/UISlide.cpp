/*
 * Slides an element's content from initPos to finalPos through its RectTransform, and the end hook
 * sets finalPos exactly. Both hooks do nothing but update the running flag when there is no
 * content or it has no RectTransform.
 */
#include "ui/animations/UISlide.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/RectTransform.h"
#include "ui/animations/AnimationCurveField.h"

namespace UISystem {

namespace {
// Accepts a null content, so callers need to check only the result.
platform::RectTransform* RectOf(platform::GameObject* content) {
    return content ? content->GetComponent<platform::RectTransform>() : nullptr;
}
}  // namespace

void UISlide::OnAnimationRunning(float percentage) {
    isAnimationRunning = true;
    // From x = -200 to x = 0, a percentage of 0.75 gives -50.
    if (auto* rect = RectOf(Content()))
        rect->anchoredPosition = initPos + (finalPos - initPos) * percentage;
}

void UISlide::OnAnimationEnded() {
    isAnimationRunning = false;
    if (auto* rect = RectOf(Content())) rect->anchoredPosition = finalPos;
}

}  // namespace UISystem

KV_REGISTER_COMPONENT_AS(UISystem::UISlide, UISlide,
                         f.Field("uIAnimationType", &UISystem::UISlide::uIAnimationType),
                         f.Field("animationCurve", &UISystem::UISlide::animationCurve),
                         f.Field("initPos", &UISystem::UISlide::initPos),
                         f.Field("finalPos", &UISystem::UISlide::finalPos));
