/*
 * Plays one widget's animation as a coroutine. Each pass of Run fires the events that are due,
 * hands the eased progress to the virtual OnAnimationRunning, adds one fixed step and waits for
 * the next frame. OnCreate has to come first, because it prepares the waits and binds the event
 * callbacks that Run relies on.
 */
#include "ui/animations/Animatable.h"

#include "platform/engine/Time.h"
#include "platform/widgets/RectTransform.h"
#include "ui/animations/AnimationEventMethods.h"
#include "ui/animations/UIAnimator.h"

namespace UISystem {

void Animatable::OnCreate() {
    rectTransform = GetComponent<platform::RectTransform>();
    Validate();
    AnimationEventMethods::Bind(animationEvents, gameObject());
    if (!shouldAnimateWhenScreenIsShowed) return;
    animator = FindBaseUI(gameObject());
    if (animator) animator->RegisterAnimatable(this, animationType);
}

void Animatable::OnDestroy() {
    if (animator) animator->UnregisterAnimatable(this);
    animator = nullptr;
}

void Animatable::Validate() {
    delayWait = platform::WaitRealtime(delay);
    cycleDelayWait = platform::WaitRealtime(cycleDelay);
}

UIAnimator* Animatable::FindBaseUI(platform::GameObject& childObject) {
    return childObject.GetComponentInParent<UIAnimator>();
}

void Animatable::StartAnimate() {
    if (!gameObject().ActiveInHierarchy()) return;
    // Ends the earlier run first, so two tasks never drive the same widget.
    StopTask(task);
    task = StartTask(Run());
}

void Animatable::StopAnimate() {
    StopTask(task);
    OnAnimationEnded();
}

void Animatable::CheckForAnimationEvent(float elapsed) {
    for (size_t i = animationEvents.size(); i-- > 0;) {
        AnimationEvent& e = animationEvents[i];
        if (elapsed >= e.time && !e.isCalled) {
            // Marked before the callbacks run, so a nested check does not fire the event again.
            e.isCalled = true;
            e.Invoke();
        }
    }
}

void Animatable::ResetAnimationEvent() {
    for (AnimationEvent& e : animationEvents)
        e.isCalled = false;
}

void Animatable::OnAnimationStarted() {
    isAnimationRunning = true;
    ResetAnimationEvent();
}

void Animatable::OnAnimationRunning(float) {
    isAnimationRunning = true;
}

platform::Task<void> Animatable::Run() {
    OnAnimationStarted();
    // Events at time 0 fire here, before the delay, not after it.
    CheckForAnimationEvent(0);
    if (delay > 0) co_await platform::WaitRealtime(delayWait);
    float elapsed = 0;
    while (true) {
        CheckForAnimationEvent(elapsed);
        // With a duration of 0.25 and a step of 0.1, the curve is sampled at 0, 0.4 and 0.8, and
        // the run ends at 0.3.
        if (elapsed > duration) {
            OnAnimationEnded();
            co_return;
        }
        // A zero duration goes straight to the curve's end instead of dividing by zero.
        OnAnimationRunning(curve(duration > 0 ? elapsed / duration : 1.0f));
        elapsed += platform::Time::FixedDeltaTime();
        if (cycleType == AnimationCycleType::Continuous && elapsed > duration) {
            elapsed = 0;
            ResetAnimationEvent();
            if (cycleDelay > 0) co_await platform::WaitRealtime(cycleDelayWait);
        }
        co_await platform::NextFrame{};
    }
}

}  // namespace UISystem
