#pragma once
// Asks the new player to accept the terms; the screen it was opened on (the sign-up form) hears
// the answer through Answered and sets its check box.
#include "platform/engine/Event.h"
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

    /// The screen the popup was open on (null without one) and whether the terms were
    /// accepted; raised before the popup closes.
    static inline platform::Event<UISystem::Screen*, bool> Answered;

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
