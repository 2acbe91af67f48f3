/*
 * Moves a widget's anchored position from fromPosition towards toPosition, then leaves it at
 * finalPosition, which may be a different place. Without a rectTransform nothing moves, but the
 * base class hooks still run.
 */
#include "ui/animations/Translate.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/RectTransform.h"
#include "ui/animations/AnimationCurveField.h"

namespace UISystem {

void Translate::OnAnimationStarted() {
    Animatable::OnAnimationStarted();
    if (rectTransform) rectTransform->anchoredPosition = fromPosition;
}

void Translate::OnAnimationEnded() {
    Animatable::OnAnimationEnded();
    if (rectTransform) rectTransform->anchoredPosition = finalPosition;
}

void Translate::OnAnimationRunning(float percentage) {
    Animatable::OnAnimationRunning(percentage);
    // From x = 100 to x = 300, a percentage of 0.5 gives 200; a percentage above 1 carries the
    // widget past toPosition.
    if (rectTransform)
        rectTransform->anchoredPosition = fromPosition + (toPosition - fromPosition) * percentage;
}

}  // namespace UISystem

KV_REGISTER_COMPONENT_AS(UISystem::Translate, Translate, UISystem::Animatable::Fields(f),
                         f.Field("fromPosition", &UISystem::Translate::fromPosition),
                         f.Field("toPosition", &UISystem::Translate::toPosition),
                         f.Field("finalPosition", &UISystem::Translate::finalPosition));
