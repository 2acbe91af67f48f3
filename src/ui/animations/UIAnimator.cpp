/*
 * Plays the show and hide sides of an element. Its own UIAnimation components are driven frame by
 * frame by the PlaySide coroutine, which also fires the timed events, while the registered
 * Animatable widgets are only told to start and stop. The element is enabled before a show begins
 * and disabled when a hide is over, by PlaySide or, when only widgets animate, by a timed wait.
 * The stop calls cut a running task short and put its animations in their end state.
 */
#include "ui/animations/UIAnimator.h"

#include "platform/engine/Awaitables.h"
#include "platform/engine/Time.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"
#include "ui/BaseUI.h"
#include "ui/animations/Animatable.h"
#include "ui/animations/AnimationEventField.h"
#include "ui/animations/AnimationEventMethods.h"
#include "ui/animations/UIAnimation.h"

#include <algorithm>

namespace UISystem {

namespace {

// Events fire at most once per play, at or after their time.
void FireDue(std::vector<AnimationEvent>& events, size_t i, float elapsed) {
    // Callers count up to the longer of the event and animation lists, so i may lie past the last
    // event.
    if (i >= events.size()) return;
    AnimationEvent& e = events[i];
    if (e.isCalled || e.time > elapsed) return;
    e.isCalled = true;
    e.Invoke();
}

}  // namespace

void UIAnimator::OnCreate() {
    baseUI = GetComponent<BaseUI>();
    AnimationEventMethods::Bind(animationEvents, gameObject());
    showAnim.clear();
    hideAnim.clear();
    for (UIAnimation* anim : gameObject().GetComponents<UIAnimation>())
        AddAnimation(anim);
}

void UIAnimator::AddAnimation(UIAnimation* animation) {
    auto& list = animation->uIAnimationType == UIAnimationType::Hide ? hideAnim : showAnim;
    // An animation can arrive twice, from this animator's OnCreate and from its own; a second
    // entry would be driven twice per frame.
    if (std::find(list.begin(), list.end(), animation) == list.end()) list.push_back(animation);
}

// Tells the widgets that the animator is going away; a widget that goes first uses
// UnregisterAnimatable instead.
void UIAnimator::OnDestroy() {
    for (Animatable* a : showAnimatableUI)
        a->ForgetAnimator(this);
    for (Animatable* a : hideAnimatableUI)
        a->ForgetAnimator(this);
}

void UIAnimator::RegisterAnimatable(Animatable* animatable, UIAnimationType type) {
    if (!animatable) return;
    auto& list = type == UIAnimationType::Hide ? hideAnimatableUI : showAnimatableUI;
    if (std::find(list.begin(), list.end(), animatable) != list.end()) return;
    list.push_back(animatable);
    // Hide widgets with duration 0.3 and delay 0.1, and with 0.2 and 0.5, give a wait of 0.7. The
    // values are read at registration, so later changes to them do not count.
    if (type == UIAnimationType::Hide)
        maxHideWaitTime = std::max(maxHideWaitTime, animatable->duration + animatable->delay);
}

void UIAnimator::UnregisterAnimatable(Animatable* animatable) {
    std::erase(showAnimatableUI, animatable);
    std::erase(hideAnimatableUI, animatable);
}

void UIAnimator::UnregisterAnimation(UIAnimation* animation) {
    std::erase(showAnim, animation);
    std::erase(hideAnim, animation);
}

void UIAnimator::StartShow() {
    StopTask(showTask);
    StopTask(hideTask);
    animationType = UIAnimationType::Show;
    EnableElement();
    // With no show animation to set the content's final state, a scale, turn or opacity left by an
    // earlier hide would stay, so it is reset here.
    if (showAnim.empty())
        ResetToDefault();
    else
        showTask = StartTask(PlaySide(UIAnimationType::Show));
    for (Animatable* a : showAnimatableUI)
        a->StartAnimate();
}

void UIAnimator::StartHide() {
    StopTask(hideTask);
    animationType = UIAnimationType::Hide;
    if (hideAnim.empty()) {
        // Nothing of the element itself moves: keep it drawn only while its hide widgets play.
        if (maxHideWaitTime <= 0)
            DisableElement();
        else
            hideTask = StartTask(DisableAfter(maxHideWaitTime));
    } else {
        // PlaySide disables the element itself once its last frame is done.
        hideTask = StartTask(PlaySide(UIAnimationType::Hide));
    }
    for (Animatable* a : hideAnimatableUI)
        a->StartAnimate();
}

void UIAnimator::StopShow() {
    if (IsTaskRunning(showTask)) {
        StopTask(showTask);
        EndSide(showAnim);
    }
    for (Animatable* a : showAnimatableUI)
        a->StopAnimate();
}

void UIAnimator::StopHide() {
    if (IsTaskRunning(hideTask)) {
        DisableElement();
        StopTask(hideTask);
        // The list is empty when the running task was the timed wait, which has no animations to
        // finish.
        if (!hideAnim.empty()) EndSide(hideAnim);
    }
    for (Animatable* a : hideAnimatableUI)
        a->StopAnimate();
}

void UIAnimator::ResetToDefault() {
    if (!baseUI) baseUI = GetComponent<BaseUI>();
    platform::GameObject* content = baseUI ? baseUI->content : nullptr;
    // Without a content panel from BaseUI, the first child stands in for it.
    if (!content && transform().childCount() > 0) content = &transform().GetChild(0)->gameObject();
    if (!content) return;
    content->transform().localScale = platform::Vector3::One();
    content->transform().localRotation = platform::Quaternion();
    platform::CanvasGroup* group = baseUI && baseUI->canvasGroup
                                       ? baseUI->canvasGroup
                                       : content->GetComponent<platform::CanvasGroup>();
    if (group) {
        group->alpha = 1;
        group->interactable = true;
    }
}

platform::Task<void> UIAnimator::PlaySide(UIAnimationType side) {
    // The copy keeps an animation that is added while the coroutine is suspended out of this play;
    // it joins the next one.
    std::vector<UIAnimation*> list = side == UIAnimationType::Show ? showAnim : hideAnim;
    // Cleared on each play, otherwise an event would fire only in the first.
    for (AnimationEvent& e : animationEvents)
        e.isCalled = false;
    // One loop serves both lists: with 3 events and 1 animation, indexes 2 and 1 handle only
    // events.
    const size_t n = std::max(animationEvents.size(), list.size());
    float elapsed = 0;
    // Counts down to 0 inclusive; testing before the decrement stops the unsigned index from
    // wrapping.
    for (size_t i = n; i-- > 0;) {
        if (i < list.size()) list[i]->OnAnimationStarted();
        FireDue(animationEvents, i, elapsed);
    }
    // The first pass runs at elapsed 0, so even an animationTime of 0 gets one frame, with t = 1.
    // With a time of 0.25 and steps of 0.1, t runs 0, 0.4, 0.8, and the loop ends at elapsed 0.3.
    while (elapsed <= animationTime) {
        const float t = animationTime > 0 ? elapsed / animationTime : 1.0f;
        for (size_t i = n; i-- > 0;) {
            if (i < list.size()) list[i]->OnAnimationRunning(list[i]->animationCurve(t));
            FireDue(animationEvents, i, elapsed);
        }
        elapsed += platform::Time::FixedDeltaTime();
        co_await platform::NextFrame{};
    }
    // The loop can stop short of t = 1, so the end hooks set the exact final state. Elapsed is now
    // past animationTime, which lets events due since the last frame fire.
    for (size_t i = n; i-- > 0;) {
        if (i < list.size()) list[i]->OnAnimationEnded();
        FireDue(animationEvents, i, elapsed);
    }
    if (side == UIAnimationType::Hide) DisableElement();
}

platform::Task<void> UIAnimator::DisableAfter(float seconds) {
    co_await platform::WaitRealtime(seconds);
    DisableElement();
}

// Brings the animations to their end state in the same downward order as PlaySide; events already
// called are not repeated.
void UIAnimator::EndSide(const std::vector<UIAnimation*>& list) {
    const size_t n = std::max(animationEvents.size(), list.size());
    for (size_t i = n; i-- > 0;) {
        if (i < list.size()) list[i]->OnAnimationEnded();
        FireDue(animationEvents, i, 1.0f);
    }
}

void UIAnimator::EnableElement() {
    // Looked up again because BaseUI may be added after OnCreate; without one, the element's
    // Canvas is switched instead.
    if (!baseUI) baseUI = GetComponent<BaseUI>();
    if (baseUI) {
        baseUI->Enable();
    } else if (auto* canvas = GetComponent<platform::Canvas>()) {
        canvas->SetEnabled(true);
    }
}

void UIAnimator::DisableElement() {
    if (!baseUI) baseUI = GetComponent<BaseUI>();
    if (baseUI) {
        baseUI->Disable();
    } else if (auto* canvas = GetComponent<platform::Canvas>()) {
        canvas->SetEnabled(false);
    }
}

}  // namespace UISystem

// Only the length and the events are registered as fields; the animation lists fill at run time.
KV_REGISTER_COMPONENT_AS(UISystem::UIAnimator, UIAnimator,
                         f.Field("animationTime", &UISystem::UIAnimator::animationTime),
                         f.Field("animationEvents", &UISystem::UIAnimator::animationEvents));
