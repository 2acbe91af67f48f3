/*
 * Keeps a value and a handle size within 0..1 and draws them by writing the handle's anchors along
 * the bar's direction. Pointer input is mapped to a value by the inverse of that drawing and goes
 * through the same clamping setter as calls from code, which moves the handle first and then
 * raises the event.
 */
#include "platform/widgets/Scrollbar.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/PointerEvent.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Anchors count from the left and bottom, so these two directions have to be mirrored both when
// drawing and when reading the pointer.
bool Reversed(SliderDirection direction) {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

bool Horizontal(SliderDirection direction) {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
}

}  // namespace

void Scrollbar::Set(float v, bool notify) {
    // std::clamp would let NaN through, so it is refused here and the old value stays.
    if (std::isnan(v)) return;
    const float next = std::clamp(v, 0.0f, 1.0f);
    const bool changed = next != value;
    value = next;
    // Redrawn even when the value is the same, which also picks up a size or direction assigned
    // directly.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Raise(value);
}

void Scrollbar::SetSize(float fraction) {
    if (std::isnan(fraction)) return;
    size = std::clamp(fraction, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::OnCreate() {
    // Fields can be filled without the setters, so they are brought into range here, NaN becoming
    // 0, and no event is raised.
    value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    size = std::isnan(size) ? 0.0f : std::clamp(size, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    if (IsInteractable()) SetFromPointer(event);
}

void Scrollbar::OnDrag(const PointerEvent& event) {
    if (IsInteractable()) SetFromPointer(event);
}

void Scrollbar::SetFromPointer(const PointerEvent& event) {
    const auto fraction = UiLayout::FractionOf(gameObject(), event.position);
    if (!fraction) return;
    float along = Horizontal(direction) ? fraction->x : fraction->y;
    if (Reversed(direction)) along = 1 - along;
    // The handle's centre follows the pointer; a full-length handle has nowhere to go.
    const float travel = 1 - size;
    if (travel <= 0) return;
    // With size 0.2 and the pointer at 0.7 the value is (0.7 - 0.1) / 0.8 = 0.75; within half a
    // handle of either end the result leaves 0..1 and is clamped.
    SetValue((along - size / 2) / travel);
}

void Scrollbar::UpdateVisuals() {
    if (!handleRect) return;
    const float start = value * (1 - size);
    auto along = [this](Vector2& v) -> float& { return Horizontal(direction) ? v.x : v.y; };
    // Value 0.75 and size 0.2 start the handle at 0.6: anchors 0.6..0.8, or 0.2..0.4 when
    // reversed. The anchors across the bar are left alone.
    along(handleRect->anchorMin) = Reversed(direction) ? 1 - start - size : start;
    along(handleRect->anchorMax) = Reversed(direction) ? 1 - start : start + size;
}

KV_REGISTER_COMPONENT(Scrollbar, Selectable::Fields(f), f.Field("value", &Scrollbar::value),
                      f.Field("size", &Scrollbar::size),
                      f.Field("direction", &Scrollbar::direction),
                      f.Field("handleRect", &Scrollbar::handleRect));

}  // namespace platform
