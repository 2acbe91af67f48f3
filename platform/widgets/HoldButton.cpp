/*
 * Tracks a hold in one flag, set by Press and cleared by Release, which the pointer handlers call;
 * IsHeld also rechecks that the button is enabled and interactable.
 */
#include "platform/widgets/HoldButton.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/PointerEvent.h"
#include "platform/widgets/UiLayout.h"

namespace platform {

void HoldButton::Press() {
    held = IsActiveAndEnabled() && IsInteractable();
    pointerDown = held;
}

void HoldButton::Release() {
    held = false;
    pointerDown = false;
}

void HoldButton::OnPointerDown(const PointerEvent&) {
    Press();
}

void HoldButton::OnPointerUp(const PointerEvent&) {
    Release();
}

// Once released by leaving, dragging back does not press again; that takes a new pointer down.
void HoldButton::OnDrag(const PointerEvent& event) {
    if (!held) return;
    const auto placement = UiLayout::PlacementOf(gameObject());
    if (!placement || !placement->Contains(event.position)) Release();
}

void HoldButton::OnDisable() {
    held = false;
    Selectable::OnDisable();
}

KV_REGISTER_COMPONENT(HoldButton, Selectable::Fields(f));

}  // namespace platform
