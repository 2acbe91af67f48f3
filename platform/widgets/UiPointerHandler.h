#pragma once
// Implemented by components that react to the pointer (every Selectable; the game's press
// feedback). The pointer's target is the nearest object, from the one hit upwards, with a
// live handler; every live handler on that object gets the event. Up goes to the object that
// got the down; a click follows when down and up found the same object.
namespace platform {

struct PointerEvent;

class UiPointerHandler {
public:
    virtual ~UiPointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    /// The pointer moved while down on this object.
    virtual void OnDrag(const PointerEvent&) {}
};

}  // namespace platform
