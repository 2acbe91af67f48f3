#pragma once
// A check box. A click while interactable flips isOn and raises onValueChanged with the new
// state. In a ToggleGroup it is a radio button: turning one on turns the others off, and
// unless the group allows it, the one that is on cannot be turned off by itself.
#include "platform/engine/Event.h"
#include "platform/widgets/Selectable.h"

namespace platform {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable {
public:
    bool isOn = false;             ///< set it through SetIsOn
    ToggleGroup* group = nullptr;  ///< set it through SetGroup once created
    Graphic* graphic = nullptr;    ///< the check mark, enabled while on

    Event<bool> onValueChanged;

    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    void SetGroup(ToggleGroup* newGroup);

    void OnPointerClick(const PointerEvent& event) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();
    bool registered = false;
};

}  // namespace platform
