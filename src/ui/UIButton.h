#pragma once
// Press feedback on a button: it grows by `mux` while pressed and settles back on release,
// over 0.2 seconds along `buttonCurve`.
#include "platform/engine/Component.h"
#include "platform/engine/Task.h"
#include "platform/engine/Vector2.h"
#include "platform/widgets/UiPointerHandler.h"
#include "ui/PointerState.h"
#include "ui/animations/AnimationCurve.h"

namespace platform {
class RectTransform;
}

class UIButton : public platform::Component, public platform::UiPointerHandler {
public:
    static constexpr float PRESS_SECONDS = 0.2f;

    platform::RectTransform* rectTransform = nullptr;
    platform::Vector2 largeSize;  ///< scale while pressed
    float mux = 1.05f;            ///< press enlargement factor
    bool canAnimate = true;
    UISystem::AnimationCurve buttonCurve;
    UISystem::PointerState pState = UISystem::PointerState::None;

    void OnCreate() override;
    void OnPointerDown(const platform::PointerEvent& event) override;
    void OnPointerUp(const platform::PointerEvent& event) override;

private:
    bool CanReact() const;
    platform::Task<void> Animate(platform::Vector2 from, platform::Vector2 to);

    platform::TaskHandle animation;
};
