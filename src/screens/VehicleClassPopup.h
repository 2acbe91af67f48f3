#pragma once
// Information about a vehicle class (the car and bike popups are the same but for their text);
// continuing closes it and goes to the lobby's class choice.
#include "screens/common/ButtonBindings.h"
#include "ui/Popup.h"

namespace platform {
class Button;
}

namespace Korvane::UI {

class VehicleClassPopup : public UISystem::Popup {
public:
    platform::Button* continueButton = nullptr;

    void OnContinueButton();

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }

    template <typename T>
    static void Fields(platform::FieldTable<T>& f) {
        UISystem::BaseUI::Fields(f);
        f.Field("continueButton", &VehicleClassPopup::continueButton);
    }

private:
    ButtonBindings buttons;
};

}  // namespace Korvane::UI
