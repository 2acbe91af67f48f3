/*
 * Turns the player's yes or no into one Answered event and then hides itself. It doesn't touch the
 * form's check box; the listener does that.
 */
#include "screens/TandCPopup.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "screens/common/AccountVerification.h"

namespace Korvane::UI {

void TandCPopup::OnCreate() {
    Popup::OnCreate();
    buttons.Bind(yesButton, [this] { OnYesButton(); });
    buttons.Bind(continueButton, [this] { OnContinueButton(); });
    buttons.Bind(termsButton, [this] { OnTermsButton(); });
}

void TandCPopup::Answer(bool accepted) {
    // The event is shared by all listeners, so it carries parentScreen for SignupScreen to compare
    // with itself.
    Answered.Raise(parentScreen, accepted);
    Hide();
}

void TandCPopup::OnTermsButton() {
    // Reading the full terms raises no answer.
    OpenListedPopup(parentScreen, popupViews, UISystem::PopupName::TermsAndConditionPopup);
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::TandCPopup, TandCPopup, UISystem::BaseUI::Fields(f),
                         f.Field("yesButton", &Korvane::UI::TandCPopup::yesButton),
                         f.Field("continueButton", &Korvane::UI::TandCPopup::continueButton),
                         f.Field("termsButton", &Korvane::UI::TandCPopup::termsButton));
