#pragma once
// Base of the element animations: they move the element's whole content panel, driven by the
// element's UIAnimator with a percentage already passed through `animationCurve`.
#include "platform/engine/Component.h"
#include "ui/animations/AnimationCurve.h"
#include "ui/animations/UIAnimationType.h"

namespace platform {
class Canvas;
}

namespace UISystem {

class BaseUI;

class UIAnimation : public platform::Component {
public:
    UIAnimationType uIAnimationType = UIAnimationType::Show;
    platform::GameObject* content = nullptr;  ///< the element's content panel
    platform::GameObject* overlay = nullptr;  ///< a popup's dimming layer; null elsewhere
    platform::Canvas* canvas = nullptr;
    BaseUI* baseUI = nullptr;
    bool isAnimationRunning = false;
    AnimationCurve animationCurve;

    /// Binds content, overlay, canvas and baseUI from the element's object.
    void OnCreate() override;
    void OnDestroy() override;
    virtual void OnAnimationStarted() { isAnimationRunning = false; }
    virtual void OnAnimationEnded() { isAnimationRunning = false; }
    virtual void OnAnimationRunning(float) { isAnimationRunning = true; }

protected:
    /// The content panel, bound late when the element bound its own after this one.
    platform::GameObject* Content();

private:
    void BindContent();
};

}  // namespace UISystem
