#pragma once
// Base of the widgets a player operates (Button, Toggle, Slider, InputField): the interactable
// switch, which the canvas groups above can veto, the pressed state, and the tint of its
// target graphic for each state.
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/prefabs/FieldTable.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/UiPointerHandler.h"

#include <string>

namespace platform {

class Selectable : public Component, public UiPointerHandler {
public:
    bool interactable = true;
    Graphic* targetGraphic = nullptr;  ///< tinted by the state
    Color normalColor = Color::White();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

    /// Its own switch and every canvas group above allow it.
    bool IsInteractable() const;
    /// Empty when interactable; otherwise what stops it, for messages.
    std::string WhyNotInteractable() const;
    void SetInteractable(bool value) { interactable = value; }
    /// Down on it and not yet up.
    bool IsPressed() const { return pointerDown && IsInteractable(); }
    Color StateTint() const;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    /// The selection (focus) moved to or away from this widget.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}

    void OnDisable() override;
    void OnDestroy() override;

    template <typename T>
    static void Fields(FieldTable<T>& f) {
        f.Field("interactable", &Selectable::interactable);
        f.Field("targetGraphic", &Selectable::targetGraphic);
        f.Field("normalColor", &Selectable::normalColor);
        f.Field("pressedColor", &Selectable::pressedColor);
        f.Field("disabledColor", &Selectable::disabledColor);
    }

protected:
    /// Tells the UI input to drop its hold (press, focus) on this widget.
    void ReleaseInput();

    bool pointerDown = false;
};

}  // namespace platform
