#pragma once
// The lobby's question before the application closes: continue keeps playing, yes quits.
#include "screens/common/ButtonBindings.h"
#include "ui/Popup.h"

namespace platform {
class Button;
}

namespace Korvane::UI {

class GameExitPopup : public UISystem::Popup {
public:
    platform::Button* yesButton = nullptr;
    platform::Button* continueButton = nullptr;

    void OnYesButton();
    void OnContinueButton() { Hide(); }
    /// Forgets the login, so the next start asks for it again.
    static void ResetOnLogout();

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }

private:
    ButtonBindings buttons;
};

}  // namespace Korvane::UI
