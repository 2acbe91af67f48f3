/*
 * Values, fractions, new bounds and pointer positions all funnel into Set, which clamps, stores,
 * moves the anchors of the fill and the handle, and only then tells listeners. A pointer position
 * first becomes a fraction along the slider's direction. OnCreate writes the value directly, so
 * start-up raises no event.
 */
#include "platform/widgets/Slider.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/PointerEvent.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace platform {

float Slider::ClampValue(float v) const {
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    v = std::clamp(v, low, high);
    if (!wholeNumbers) return v;
    const float lowWhole = std::ceil(low), highWhole = std::floor(high);
    if (lowWhole > highWhole) return v;  // no whole number in the range
    // Rounding can leave the range, so the result is held to the whole numbers inside it: with
    // bounds 0.5 and 3.7, a value of 3.7 rounds to 4 and comes back as 3.
    return std::clamp(std::round(v), lowWhole, highWhole);
}

void Slider::Set(float v, bool notify) {
    // NaN passes through std::clamp and never equals itself, so repeated sets would each count as
    // a change.
    if (std::isnan(v)) return;
    const float next = ClampValue(v);
    if (next == value) {
        // The anchors can be stale though the value is not: 5 moves from halfway to a quarter when
        // the range 0..10 becomes 0..20.
        UpdateVisuals();
        return;
    }
    value = next;
    UpdateVisuals();
    if (notify) onValueChanged.Raise(value);
}

float Slider::NormalizedValue() const {
    if (std::fabs(maxValue - minValue) < 1e-6f) return 0;
    // Reversed bounds work too: from 10 to 0, a value of 7 gives -3 / -10 = 0.3.
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::SetRange(float min, float max) {
    minValue = min;
    maxValue = max;
    SetValue(value);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers = whole;
    SetValue(value);
}

void Slider::OnCreate() {
    // Set ignores NaN, so a NaN value has to be replaced here.
    value = std::isnan(value) ? ClampValue(minValue) : ClampValue(value);
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    if (IsInteractable()) SetFromPointer(event);
}

void Slider::OnDrag(const PointerEvent& event) {
    if (IsInteractable()) SetFromPointer(event);
}

void Slider::SetFromPointer(const PointerEvent& event) {
    const auto fraction = UiLayout::FractionOf(gameObject(), event.position);
    if (!fraction) return;
    const float alongX = fraction->x;
    const float alongY = fraction->y;
    switch (direction) {
        case SliderDirection::LeftToRight:
            return SetNormalizedValue(alongX);
        case SliderDirection::RightToLeft:
            return SetNormalizedValue(1 - alongX);
        case SliderDirection::BottomToTop:
            return SetNormalizedValue(alongY);
        case SliderDirection::TopToBottom:
            return SetNormalizedValue(1 - alongY);
    }
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    auto along = [horizontal](Vector2& v) -> float& { return horizontal ? v.x : v.y; };
    if (fillRect) {
        // Reversed directions fill from the far end: at t = 0.3 the fill spans 0.7 to 1.
        along(fillRect->anchorMin) = reversed ? 1 - t : 0;
        along(fillRect->anchorMax) = reversed ? 1 : t;
    }
    if (handleRect) {
        const float at = reversed ? 1 - t : t;
        along(handleRect->anchorMin) = at;
        along(handleRect->anchorMax) = at;
    }
}

KV_REGISTER_COMPONENT(Slider, Selectable::Fields(f), f.Field("minValue", &Slider::minValue),
                      f.Field("maxValue", &Slider::maxValue), f.Field("value", &Slider::value),
                      f.Field("wholeNumbers", &Slider::wholeNumbers),
                      f.Field("direction", &Slider::direction),
                      f.Field("fillRect", &Slider::fillRect),
                      f.Field("handleRect", &Slider::handleRect));

}  // namespace platform
