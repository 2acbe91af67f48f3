#pragma once
// Asks the new player to accept the terms; its answer sets the sign-up form's check box.
#include "screens/common/ButtonBindings.h"
#include "ui/Popup.h"
#include "ui/PopupList.h"

#include <vector>

namespace platform {
class Button;
}

namespace Korvane::UI {

class TandCPopup : public UISystem::Popup, public UISystem::PopupList {
public:
    platform::Button* yesButton = nullptr;
    platform::Button* continueButton = nullptr;  ///< declines
    platform::Button* termsButton = nullptr;

    void OnYesButton() { Answer(true); }
    void OnContinueButton() { Answer(false); }
    /// The full terms over the same screen.
    void OnTermsButton();

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }

private:
    void Answer(bool accepted);

    ButtonBindings buttons;
};

}  // namespace Korvane::UI
