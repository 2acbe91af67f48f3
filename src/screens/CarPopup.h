#pragma once
// Information about the car class; continuing closes it and goes to the lobby's class choice.
#include "screens/common/ButtonBindings.h"
#include "ui/Popup.h"

namespace platform {
class Button;
}

namespace Korvane::UI {

class CarPopup : public UISystem::Popup {
public:
    platform::Button* continueButton = nullptr;

    void OnContinueButton();

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }

private:
    ButtonBindings buttons;
};

}  // namespace Korvane::UI
