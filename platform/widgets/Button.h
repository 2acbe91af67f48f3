#pragma once
// A button: a click (pointer down and up on it) while it is interactable raises onClick.
#include "platform/engine/Event.h"
#include "platform/widgets/Selectable.h"

namespace platform {

class Button : public Selectable {
public:
    Event<> onClick;

    void OnPointerClick(const PointerEvent& event) override;
    /// What a click does, for code that presses it without a pointer.
    void Press();
};

}  // namespace platform
