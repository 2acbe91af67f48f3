#pragma once
// Runs an element's show and hide animations: its own UIAnimation components on the content
// panel and the widget animations registered from below it. One per animated element, next to
// its BaseUI.
#include "platform/engine/Component.h"
#include "ui/animations/AnimationEvent.h"
#include "ui/animations/UIAnimationType.h"

#include <vector>

namespace UISystem {

class Animatable;
class BaseUI;
class UIAnimation;

class UIAnimator : public platform::Component {
public:
    float animationTime = 0.3f;  ///< seconds, length of the element animations
    std::vector<AnimationEvent> animationEvents;
    UIAnimationType animationType = UIAnimationType::Show;
    std::vector<UIAnimation*> showAnim;
    std::vector<UIAnimation*> hideAnim;
    std::vector<Animatable*> showAnimatableUI;
    std::vector<Animatable*> hideAnimatableUI;
    int counter = 0;
    float maxHideWaitTime = 0;  ///< seconds: longest delay + duration of the hide widgets
    BaseUI* baseUI = nullptr;
    int maxCounter = 0;

    /// Sorts the element's own UIAnimation components into showAnim and hideAnim.
    void OnCreate() override;
    void OnDestroy() override;

    /// Stops everything, enables the element and plays the show side.
    void StartShow();
    /// Completes a running show at once.
    void StopShow();
    /// Plays the hide side; the element is disabled when it ends.
    void StartHide();
    /// Completes a running hide at once, disabling the element.
    void StopHide();
    /// The content back at rest: scale 1, no rotation, opacity 1, interactable.
    void ResetToDefault();
    virtual void RegisterAnimatable(Animatable* animatable, UIAnimationType type);
    /// Called by widgets and element animations that go away before the animator.
    void UnregisterAnimatable(Animatable* animatable);
    void UnregisterAnimation(UIAnimation* animation);
    /// Sorts in an element animation created after the animator.
    void AddAnimation(UIAnimation* animation);

    bool HasHideAnimation() const { return !hideAnim.empty(); }
    bool IsShowRunning() const { return IsTaskRunning(showTask); }
    bool IsHideRunning() const { return IsTaskRunning(hideTask); }

private:
    platform::Task<void> PlaySide(UIAnimationType side);
    platform::Task<void> DisableAfter(float seconds);
    void EndSide(const std::vector<UIAnimation*>& list);
    void EnableElement();
    void DisableElement();

    platform::TaskHandle showTask;
    platform::TaskHandle hideTask;
};

}  // namespace UISystem
