#pragma once
// A value between minValue and maxValue, whole numbers only if asked. Setting it clamps (and
// rounds); a change raises onValueChanged. The pointer sets it by its position along the
// slider while down or dragging. fillRect and handleRect follow the value, as anchors.
#include "platform/engine/Event.h"
#include "platform/widgets/Selectable.h"

#include <array>
#include <string_view>

namespace platform {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
constexpr std::array<std::string_view, 4> SLIDER_DIRECTION_NAMES{"LeftToRight", "RightToLeft",
                                                                 "BottomToTop", "TopToBottom"};
constexpr const auto& PrefabEnumNames(SliderDirection) {
    return SLIDER_DIRECTION_NAMES;
}

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;  ///< set it through SetValue
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    RectTransform* fillRect = nullptr;    ///< spans from the start to the value
    RectTransform* handleRect = nullptr;  ///< sits at the value

    Event<float> onValueChanged;

    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    /// 0..1 along the range; 0 when the range is empty.
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);
    /// The bounds change the value too when it falls outside them.
    void SetRange(float min, float max);
    void SetWholeNumbers(bool whole);
    /// Inside the range (either order of the bounds), and rounded to the nearest whole number
    /// within it when wholeNumbers.
    float ClampValue(float v) const;

    void OnCreate() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

private:
    void Set(float v, bool notify);
    void SetFromPointer(const PointerEvent& event);
    void UpdateVisuals();
};

}  // namespace platform
