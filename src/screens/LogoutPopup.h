#pragma once
// Asks before signing the player out; signing out works offline too.
#include "screens/common/ButtonBindings.h"
#include "ui/Popup.h"

namespace platform {
class Button;
}

namespace Korvane::UI {

class LogoutPopup : public UISystem::Popup {
public:
    platform::Button* yesButton = nullptr;
    platform::Button* continueButton = nullptr;  ///< closes the popup, nothing else

    /// Tells the server without waiting for it, clears the login flag, deletes the login key
    /// and goes to sign-up.
    void OnYesButton();

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }

private:
    ButtonBindings buttons;
};

}  // namespace Korvane::UI
