#include "platform/widgets/UiInput.h"

#include "platform/engine/GameObject.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/PointerEvent.h"
#include "platform/widgets/UiPointerHandler.h"
#include "platform/widgets/UiRaycaster.h"
#include "platform/widgets/UiSystem.h"

namespace platform {
namespace {

bool Usable(const GameObject* object) {
    return GameObject::Exists(object) && !object->IsDestroyed() && object->ActiveInHierarchy();
}

}  // namespace

template <typename Call>
void UiInput::Dispatch(GameObject* target, Call call) {
    if (!Usable(target)) return;
    // Collected first: a handler may add or remove components, or destroy the object.
    for (UiPointerHandler* handler : UiRaycaster::HandlersOn(*target)) {
        if (!Usable(target)) return;
        auto* component = dynamic_cast<Component*>(handler);
        bool still = false;
        for (const auto& owned : target->components())
            still = still || (owned.get() == component && owned->IsActiveAndEnabled());
        if (still) call(*handler);
    }
}

GameObject* UiInput::pressedObject() const {
    return down && Usable(pressed) ? pressed : nullptr;
}

void UiInput::PointerDown(Vector2 point) {
    if (down) PointerUp(lastPosition);
    const auto hit = ui.HitAt(point);
    GameObject* hitObject = hit ? hit->object : nullptr;
    GameObject* target = UiRaycaster::HandlerFor(hitObject);
    InputField* field = target ? target->GetComponent<InputField>() : nullptr;
    if (field && !(field->IsActiveAndEnabled() && field->IsInteractable())) field = nullptr;
    SetFocus(field);
    down = true;
    pressed = target;
    pressPosition = lastPosition = point;
    const PointerEvent event{point, point, {}, hitObject};
    Dispatch(target, [&](UiPointerHandler& h) { h.OnPointerDown(event); });
}

void UiInput::PointerMove(Vector2 point) {
    if (!down) return;
    const PointerEvent event{point, pressPosition, point - lastPosition, nullptr};
    lastPosition = point;
    Dispatch(pressed, [&](UiPointerHandler& h) { h.OnDrag(event); });
}

void UiInput::PointerUp(Vector2 point) {
    if (!down) return;
    down = false;
    const auto hit = ui.HitAt(point);
    GameObject* hitObject = hit ? hit->object : nullptr;
    GameObject* target = UiRaycaster::HandlerFor(hitObject);
    GameObject* pressedOn = pressed;
    pressed = nullptr;
    const PointerEvent event{point, pressPosition, point - lastPosition, hitObject};
    lastPosition = point;
    Dispatch(pressedOn, [&](UiPointerHandler& h) { h.OnPointerUp(event); });
    if (target && target == pressedOn)
        Dispatch(pressedOn, [&](UiPointerHandler& h) { h.OnPointerClick(event); });
}

void UiInput::EnterText(std::string_view utf8) {
    if (focus && focus->IsActiveAndEnabled() && focus->IsInteractable()) focus->InsertText(utf8);
}

void UiInput::PressKey(UiKey key) {
    switch (key) {
        case UiKey::Back:
            backThisFrame = true;
            backPressed.Raise();
            return;
        case UiKey::Enter:
            if (!focus) return;
            if (focus->multiLine)
                EnterText("\n");
            else
                EndEditing();
            return;
        case UiKey::Backspace:
            if (focus && focus->IsActiveAndEnabled() && focus->IsInteractable())
                focus->DeleteBackward();
            return;
    }
}

void UiInput::SetFocus(InputField* field) {
    if (field == focus) return;
    InputField* old = focus;
    focus = field;
    if (old) old->OnDeselect();
    if (field) field->OnSelect();
}

void UiInput::Forget(const Selectable& widget) {
    if (focus == &widget) focus = nullptr;
}

}  // namespace platform
