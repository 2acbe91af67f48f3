#pragma once
// A scroll position between 0 and 1 shown by a handle that covers `size` of the bar's length:
// value 0 puts the handle at the start of the direction, 1 at the end. Setting the value clamps
// it; a change raises onValueChanged. The pointer moves the handle's centre while down or
// dragging.
#include "platform/engine/Event.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/Slider.h"

namespace platform {

class RectTransform;

class Scrollbar : public Selectable {
public:
    float value = 0;    ///< 0..1; set it through SetValue
    float size = 0.2f;  ///< 0..1, the handle's share of the length
    SliderDirection direction = SliderDirection::BottomToTop;
    RectTransform* handleRect = nullptr;  ///< spans its share, as anchors

    Event<float> onValueChanged;

    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    void SetSize(float fraction);

    void OnCreate() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

private:
    void Set(float v, bool notify);
    void SetFromPointer(const PointerEvent& event);
    void UpdateVisuals();
};

}  // namespace platform
