/*
 * Fades an element's content by writing the alpha of its CanvasGroup, from initialAlpha while
 * running to exactly targetAlpha at the end. The overrides set isAnimationRunning themselves
 * instead of calling the base class.
 */
#include "ui/animations/UIFade.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "ui/animations/AnimationCurveField.h"

namespace UISystem {

namespace {
platform::CanvasGroup* GroupOf(platform::GameObject* content, platform::CanvasGroup*& cached) {
    // A failed lookup leaves the cache null, so the next call tries again; once found, the group
    // is kept.
    if (!cached && content) cached = content->GetComponent<platform::CanvasGroup>();
    return cached;
}
}  // namespace

void UIFade::OnAnimationRunning(float percentage) {
    isAnimationRunning = true;
    if (auto* group = GroupOf(Content(), canvasGroup))
        group->alpha = initialAlpha + (targetAlpha - initialAlpha) * percentage;
}

void UIFade::OnAnimationEnded() {
    isAnimationRunning = false;
    if (auto* group = GroupOf(Content(), canvasGroup)) group->alpha = targetAlpha;
}

}  // namespace UISystem

KV_REGISTER_COMPONENT_AS(UISystem::UIFade, UIFade,
                         f.Field("uIAnimationType", &UISystem::UIFade::uIAnimationType),
                         f.Field("animationCurve", &UISystem::UIFade::animationCurve),
                         f.Field("initialAlpha", &UISystem::UIFade::initialAlpha),
                         f.Field("targetAlpha", &UISystem::UIFade::targetAlpha));
