#pragma once
// Asks the new player to accept the terms; its answer sets the sign-up form's check box.
#include "screens/common/ButtonBindings.h"
#include "ui/Popup.h"
#include "ui/PopupView.h"

#include <vector>

namespace platform {
class Button;
}

namespace Korvane::UI {

class TandCPopup : public UISystem::Popup {
public:
    std::vector<UISystem::PopupView> popupViews;  ///< holds the full terms popup
    platform::Button* yesButton = nullptr;
    platform::Button* continueButton = nullptr;  ///< declines
    platform::Button* termsButton = nullptr;

    void OnYesButton() { Answer(true); }
    void OnContinueButton() { Answer(false); }
    /// The full terms over the same screen.
    void OnTermsButton();

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }

    /// The layout's parallel lists, zipped into popupViews on creation.
    std::vector<UISystem::Popup*> popupObjects;
    std::vector<UISystem::PopupName> popupNames;

private:
    void Answer(bool accepted);

    ButtonBindings buttons;
};

}  // namespace Korvane::UI
