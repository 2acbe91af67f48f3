#pragma once
// A button held down rather than clicked (the on-screen gas, brake and steering): pressed while
// the pointer that went down on it stays down and over it; it lets go when the pointer goes
// up, leaves it, or the button stops being interactable. Press() and Release() hold it without
// a pointer.
#include "platform/widgets/Selectable.h"

namespace platform {

class HoldButton : public Selectable {
public:
    bool IsHeld() const { return held && IsActiveAndEnabled() && IsInteractable(); }
    void Press();
    void Release();

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnDisable() override;

private:
    bool held = false;
};

}  // namespace platform
