/*
 * Turns pointer, wheel, text and key reports into calls on the handlers of scene objects.
 * PointerDown hit tests once and keeps two candidates, the pressed object and a possible drag
 * target; PointerMove feeds the first until the threshold hands the gesture to the second, and
 * PointerUp ends whichever is active. Handlers may change the scene while they run, so pointer
 * events go through Dispatch and DispatchDrag, which check the target again before each call. Text
 * and editing keys go to the focused field, which changes through SetFocus or is dropped by
 * Forget.
 */
#include "platform/widgets/UiInput.h"

#include "platform/engine/GameObject.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/PointerEvent.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/UiDragHandler.h"
#include "platform/widgets/UiPointerHandler.h"
#include "platform/widgets/UiRaycaster.h"
#include "platform/widgets/UiScrollHandler.h"
#include "platform/widgets/UiSystem.h"

#include <vector>

namespace platform {
namespace {

// Pointers such as pressed are kept between events, so Exists is asked before anything is read
// through them.
bool Usable(const GameObject* object) {
    return GameObject::Exists(object) && !object->IsDestroyed() && object->ActiveInHierarchy();
}

/// The live components of an object that implement T, in component order.
template <typename T>
std::vector<T*> Implementing(const GameObject& object) {
    // The result is a separate list, so callers can loop over it while a handler changes the
    // object's components.
    std::vector<T*> out;
    for (const auto& owned : object.components())
        if (auto* t = dynamic_cast<T*>(owned.get());
            t && owned->IsActiveAndEnabled() && !owned->IsDestroyed())
            out.push_back(t);
    return out;
}

GameObject* Parent(const GameObject& object) {
    Transform* up = object.transform().parent();
    return up ? &up->gameObject() : nullptr;
}

/// The nearest object, from `hit` upwards, with a live T; null when a slider, which drags by
/// itself, comes first.
template <typename T>
GameObject* NearestWith(GameObject* hit, bool sliderStops) {
    // The slider test comes first on each object, so a slider that is itself a T stops the walk
    // too. A press on a live slider inside a list thus gets no drag target, and its moves keep
    // going to the pressed object.
    for (GameObject* o = hit; o; o = Parent(*o)) {
        if (sliderStops && !Implementing<Slider>(*o).empty()) return nullptr;
        if (!Implementing<T>(*o).empty()) return o;
    }
    return nullptr;
}

}  // namespace

template <typename Call>
void UiInput::Dispatch(GameObject* target, Call call) {
    if (!Usable(target)) return;
    // Collected first: a handler may add or remove components, or destroy the object.
    for (UiPointerHandler* handler : UiRaycaster::HandlersOn(*target)) {
        // An earlier handler may have destroyed or deactivated the target, which ends the round.
        if (!Usable(target)) return;
        auto* component = dynamic_cast<Component*>(handler);
        bool still = false;
        for (const auto& owned : target->components())
            still = still || (owned.get() == component && owned->IsActiveAndEnabled());
        if (still) call(*handler);
    }
}

GameObject* UiInput::pressedObject() const {
    // Also null once a drag has begun, because BeginDrag clears pressed.
    return down && Usable(pressed) ? pressed : nullptr;
}

void UiInput::PointerDown(Vector2 point) {
    // A second down without an up finishes the first press where it last was, so its object gets
    // its up before pressed is overwritten.
    if (down) PointerUp(lastPosition);
    const auto hit = ui.HitAt(point);
    GameObject* hitObject = hit ? hit->object : nullptr;
    GameObject* target = UiRaycaster::HandlerFor(hitObject);
    InputField* field = target ? target->GetComponent<InputField>() : nullptr;
    // A disabled or non-interactable field counts as no field, so pressing it takes the focus away
    // from the current one.
    if (field && !(field->IsActiveAndEnabled() && field->IsInteractable())) field = nullptr;
    SetFocus(field);
    down = true;
    pressed = target;
    // Searched from the object hit, not from the handler's object, so a list can be dragged by a
    // graphic that handles no pointer events.
    dragTarget = NearestWith<UiDragHandler>(hitObject, true);
    dragging = false;
    pressPosition = lastPosition = point;
    const PointerEvent event{point, point, {}, hitObject};
    Dispatch(target, [&](UiPointerHandler& h) { h.OnPointerDown(event); });
}

template <typename Call>
void UiInput::DispatchDrag(Call call) {
    if (!Usable(dragTarget)) return;
    for (UiDragHandler* handler : Implementing<UiDragHandler>(*dragTarget)) {
        if (!Usable(dragTarget)) return;
        // A handler may remove or disable another one.
        bool still = false;
        // Looked up afresh and compared by address, so a handler that is gone is not called.
        for (UiDragHandler* now : Implementing<UiDragHandler>(*dragTarget))
            still = still || now == handler;
        if (still) call(*handler);
    }
}

void UiInput::BeginDrag(const PointerEvent& event) {
    dragging = true;
    // The widget under the finger is let go: the press was a drag, not a click on it.
    GameObject* letGo = pressed;
    // Cleared before the handlers run, so the later PointerUp has nothing to click.
    pressed = nullptr;
    Dispatch(letGo, [&](UiPointerHandler& h) { h.OnPointerUp(event); });
    DispatchDrag([&](UiDragHandler& h) { h.OnBeginDrag(event); });
}

void UiInput::PointerMove(Vector2 point) {
    if (!down) return;
    // The delta needs the previous position, so the event is built before lastPosition moves on.
    const PointerEvent event{point, pressPosition, point - lastPosition, nullptr};
    lastPosition = point;
    // Measured straight from the press, not along the path: from (100, 100) to (106, 100) is 6 and
    // stays a press, then (106, 108) is 10 and starts the drag. That same move also sends OnDrag
    // below.
    if (!dragging && Usable(dragTarget) &&
        Vector2::Distance(point, pressPosition) >= DRAG_THRESHOLD)
        BeginDrag(event);
    if (dragging)
        DispatchDrag([&](UiDragHandler& h) { h.OnDrag(event); });
    else
        Dispatch(pressed, [&](UiPointerHandler& h) { h.OnDrag(event); });
}

void UiInput::PointerUp(Vector2 point) {
    if (!down) return;
    // Cleared before any handler runs, so a nested PointerUp returns at once.
    down = false;
    if (dragging) {
        const PointerEvent event{point, pressPosition, point - lastPosition, nullptr};
        lastPosition = point;
        dragging = false;
        // Sent while dragTarget is still set, since DispatchDrag reads it. A drag ends without a
        // hit test or a click.
        DispatchDrag([&](UiDragHandler& h) { h.OnEndDrag(event); });
        dragTarget = nullptr;
        return;
    }
    dragTarget = nullptr;
    const auto hit = ui.HitAt(point);
    GameObject* hitObject = hit ? hit->object : nullptr;
    GameObject* target = UiRaycaster::HandlerFor(hitObject);
    GameObject* pressedOn = pressed;
    pressed = nullptr;
    const PointerEvent event{point, pressPosition, point - lastPosition, hitObject};
    lastPosition = point;
    Dispatch(pressedOn, [&](UiPointerHandler& h) { h.OnPointerUp(event); });
    // The target was found before OnPointerUp ran, so what that handler uncovers cannot take the
    // click. Dispatch checks again, so an object it deactivated gets none.
    if (target && target == pressedOn)
        Dispatch(pressedOn, [&](UiPointerHandler& h) { h.OnPointerClick(event); });
}

void UiInput::Scroll(Vector2 delta, Vector2 point) {
    // During a press lastPosition stays put, because the next move's delta is measured from it.
    if (!down) lastPosition = point;
    const auto hit = ui.HitAt(point);
    GameObject* target = NearestWith<UiScrollHandler>(hit ? hit->object : nullptr, false);
    if (!target) return;
    for (UiScrollHandler* handler : Implementing<UiScrollHandler>(*target))
        if (Usable(target)) handler->OnScroll(delta, point);
}

void UiInput::EnterText(std::string_view utf8) {
    if (focus && focus->IsActiveAndEnabled() && focus->IsInteractable()) focus->InsertText(utf8);
}

void UiInput::PressKey(UiKey key) {
    switch (key) {
        case UiKey::Back:
            // Set before raising, so listeners already read BackPressedThisFrame() as true.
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
        case UiKey::Up:
        case UiKey::Down:
        case UiKey::Left:
        case UiKey::Right:
            return;  // held, not pressed: see SetKeyHeld
    }
}

void UiInput::SetKeyHeld(UiKey key, bool held) {
    // Up is enumerator 3, so its bit is 8, and Left is 5, so 32: holding both gives 40, and
    // releasing Up leaves 32.
    const unsigned bit = 1u << static_cast<unsigned>(key);
    heldKeys = held ? heldKeys | bit : heldKeys & ~bit;
}

bool UiInput::IsKeyHeld(UiKey key) const {
    return (heldKeys & (1u << static_cast<unsigned>(key))) != 0;
}

void UiInput::SetFocus(InputField* field) {
    // Pressing the field that already has the focus must not end its edit. Below, focus is
    // switched before the callbacks, so they see the new field in focused().
    if (field == focus) return;
    InputField* old = focus;
    focus = field;
    if (old) old->OnDeselect();
    if (field) field->OnSelect();
}

void UiInput::Forget(const Selectable& widget) {
    // No OnDeselect here, unlike SetFocus: the widget is going away.
    if (focus == &widget) focus = nullptr;
}

}  // namespace platform
