/*
 * Scales a widget up on press and back on release. Each pointer event replaces the running
 * animation task with a new one, which moves the scale a step per frame. Nothing moves when
 * animation is switched off, there is no rect transform, or the widget's selectable is not
 * interactable.
 */
#include "ui/UIButton.h"

#include "platform/engine/Awaitables.h"
#include "platform/engine/Engine.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Selectable.h"
#include "ui/animations/AnimationCurveField.h"

void UIButton::OnCreate() {
    if (!rectTransform) rectTransform = GetComponent<platform::RectTransform>();
    const platform::Vector2 scale =
        rectTransform ? rectTransform->scale() : platform::Vector2{1, 1};
    // Worked out once, here: a scale of 1 with mux 1.05 gives 1.05, and a later change to mux has
    // no effect.
    largeSize = {scale.x * mux, scale.y * mux};
}

bool UIButton::CanReact() const {
    const auto* selectable = GetComponent<platform::Selectable>();
    return canAnimate && rectTransform && (!selectable || selectable->IsInteractable());
}

void UIButton::OnPointerDown(const platform::PointerEvent&) {
    if (!CanReact()) return;
    pState = UISystem::PointerState::Down;
    // Two running tasks would both write the scale in each frame.
    StopTask(animation);
    animation = StartTask(Animate({1, 1}, largeSize));
}

void UIButton::OnPointerUp(const platform::PointerEvent&) {
    if (!CanReact()) return;
    pState = UISystem::PointerState::Up;
    StopTask(animation);
    animation = StartTask(Animate(largeSize, {1, 1}));
}

platform::Task<void> UIButton::Animate(platform::Vector2 from, platform::Vector2 to) {
    float elapsed = 0;  // seconds
    while (elapsed < PRESS_SECONDS) {
        const float t = buttonCurve(elapsed / PRESS_SECONDS);
        rectTransform->SetScale({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        elapsed += engine().time.deltaTime;
        co_await platform::NextFrame{};
    }
    // The loop ends without drawing the last step: at 0.06 s a frame it draws at 0, 0.06, 0.12 and
    // 0.18, so the exact target is set here.
    rectTransform->SetScale(to);
}

KV_REGISTER_COMPONENT(UIButton, f.Field("rectTransform", &UIButton::rectTransform),
                      f.Field("mux", &UIButton::mux), f.Field("canAnimate", &UIButton::canAnimate),
                      f.Field("buttonCurve", &UIButton::buttonCurve));
