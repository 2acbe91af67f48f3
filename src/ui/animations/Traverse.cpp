/*
 * Moves a widget along a closed loop of points, with two indexes marking the ends of the current
 * leg. Progress comes from currentTime against duration, not from the percentage, which goes only
 * to the base class. The start and end hooks set the index pair back to the first leg without
 * moving the widget.
 */
#include "ui/animations/Traverse.h"

#include "platform/engine/Time.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/RectTransform.h"
#include "ui/animations/AnimationCurveField.h"

namespace UISystem {

void Traverse::Record() {
    if (rectTransform) traversePoint.push_back(rectTransform->anchoredPosition);
}

void Traverse::OnAnimationStarted() {
    Animatable::OnAnimationStarted();
    currentTargetIndex = 1;
    lastTargetIndex = 0;
}

void Traverse::OnAnimationEnded() {
    Animatable::OnAnimationEnded();
    currentTargetIndex = 1;
    lastTargetIndex = 0;
}

void Traverse::OnAnimationRunning(float percentage) {
    Animatable::OnAnimationRunning(percentage);
    const int count = static_cast<int>(traversePoint.size());
    // A leg needs two points; the check also keeps a count of zero out of the modulo below.
    if (count < 2 || !rectTransform) return;
    if (currentTime <= duration) {
        currentTime += platform::Time::FixedDeltaTime();
        const platform::Vector2 from = traversePoint[static_cast<size_t>(lastTargetIndex % count)];
        const platform::Vector2 to = traversePoint[static_cast<size_t>(currentTargetIndex % count)];
        // A duration of zero puts the widget straight on the target point instead of dividing by
        // zero.
        const float t = duration > 0 ? curve(currentTime / duration) : 1.0f;
        rectTransform->anchoredPosition = from + (to - from) * t;
        return;
    }
    // With 3 points the legs run 0-1, 1-2, 2-0.
    currentTargetIndex = (currentTargetIndex + 1) % count;
    lastTargetIndex = (lastTargetIndex + 1) % count;
    currentTime = 0;
}

}  // namespace UISystem

KV_REGISTER_COMPONENT_AS(UISystem::Traverse, Traverse, UISystem::Animatable::Fields(f),
                         f.Field("traversePoint", &UISystem::Traverse::traversePoint));
