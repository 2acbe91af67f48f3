#pragma once
// Base of the widget animations: one widget's own motion, started by the element's animator
// when the element is shown or hidden (or by hand). Steps advance by the fixed time step once
// per frame; the delays wait in real time.
#include "platform/engine/Awaitables.h"
#include "platform/engine/Component.h"
#include "platform/prefabs/FieldTable.h"
#include "ui/animations/AnimationCurve.h"
#include "ui/animations/AnimationCurveField.h"
#include "ui/animations/AnimationCycleType.h"
#include "ui/animations/AnimationEvent.h"
#include "ui/animations/AnimationEventField.h"
#include "ui/animations/UIAnimationType.h"

#include <vector>

namespace platform {
class RectTransform;
}

namespace UISystem {

class BaseUI;
class UIAnimator;

class Animatable : public platform::Component {
public:
    bool shouldAnimateWhenScreenIsShowed = true;
    UIAnimationType animationType = UIAnimationType::Show;
    AnimationCycleType cycleType = AnimationCycleType::Once;
    AnimationCurve curve;
    bool isAnimationRunning = false;
    platform::RectTransform* rectTransform = nullptr;
    float cycleDelay = 0;   ///< seconds of real time between cycles
    float delay = 0;        ///< seconds of real time before the first step
    float duration = 0.4f;  ///< seconds
    std::vector<AnimationEvent> animationEvents;
    int counter = 0;

    /// Prepares the waits, turns the scene's event calls into callbacks and registers with
    /// the nearest animator above.
    void OnCreate() override;

    /// The fields every kind shares; each kind's registration calls it first.
    template <typename T>
    static void Fields(platform::FieldTable<T>& f) {
        f.Field("shouldAnimateWhenScreenIsShowed", &Animatable::shouldAnimateWhenScreenIsShowed)
            .Field("animationType", &Animatable::animationType)
            .Field("cycleType", &Animatable::cycleType)
            .Field("curve", &Animatable::curve)
            .Field("cycleDelay", &Animatable::cycleDelay)
            .Field("delay", &Animatable::delay)
            .Field("duration", &Animatable::duration)
            .Field("animationEvents", &Animatable::animationEvents);
    }

    /// Rebuilds the two prepared waits from `delay` and `cycleDelay`.
    void Validate();
    /// Starts the widget task (only while the object is active); restarts a running one.
    void StartAnimate();
    /// Stops the task and ends the animation.
    void StopAnimate();
    /// The nearest animator on the object or above it.
    static UIAnimator* FindBaseUI(platform::GameObject& childObject);
    void CheckForAnimationEvent(float elapsed);
    void ResetAnimationEvent();

    virtual void OnAnimationStarted();
    virtual void OnAnimationEnded() { isAnimationRunning = false; }
    virtual void OnAnimationRunning(float percentage);

    bool IsAnimating() const { return IsTaskRunning(task); }
    /// The animator this widget registered with goes away.
    void ForgetAnimator(UIAnimator* gone) {
        if (animator == gone) animator = nullptr;
    }
    void OnDestroy() override;

private:
    platform::Task<void> Run();

    platform::TaskHandle task;
    UIAnimator* animator = nullptr;  ///< the one registered with, if any
    platform::WaitRealtime delayWait{0};
    platform::WaitRealtime cycleDelayWait{0};
};

}  // namespace UISystem
