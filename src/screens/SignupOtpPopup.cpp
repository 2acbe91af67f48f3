/*
 * Checks the code the player types against the server and, once it is accepted, marks the player
 * as logged in and moves on to the content download. It relies on SignupScreen having stored the
 * mobile number in GameConstants before it opens this popup. Going back, by button or back key,
 * returns to the form.
 */
#include "screens/SignupOtpPopup.h"

#include "core/GameConstants.h"
#include "integrations/DeepLinkEventsController.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/AccountVerification.h"

namespace Korvane::UI {

void SignupOtpPopup::OnCreate() {
    Popup::OnCreate();
    buttons.Bind(verifyButton, [this] { OnVerifyButton(); });
    buttons.Bind(resendButton, [this] { OnResendButton(); });
    buttons.Bind(changeButton, [this] { OnChangeButton(); });
    SetBackKeyAction([this] { OnChangeButton(); });
}

void SignupOtpPopup::Enable() {
    Popup::Enable();
    // The note is rebuilt on each Enable because the player may have gone back and corrected the
    // number.
    if (noteText) noteText->SetText(OTP_SENT_TO + std::string(GameConstants::UserMobileNumber));
}

void SignupOtpPopup::Disable() {
    Popup::Disable();
    // Empties the field so that an old code isn't waiting when the popup opens again.
    if (OtpInputField) OtpInputField->SetTextWithoutNotify("");
}

void SignupOtpPopup::OnVerifyButton() {
    if (!ServerCallsOn()) return;
    const std::string code = OtpInputField ? OtpInputField->text : std::string();
    // An empty code, or a missing input field, is answered here without asking the server.
    if (code.empty()) return ShowMessageOver(parentScreen, ENTER_OTP);
    VerifyOtpCode(code, guard, parentScreen, [] {
        // Login is set before the screen change; SplashScreen reads the same flag to choose its
        // target.
        GameConstants::Login = true;
        DeepLinkEventsController::RaiseSignUpCompleted();
        ChangeTo(UISystem::ScreenName::AssetBundleDownloadScreen);
        HideLoading();
    });
}

void SignupOtpPopup::OnResendButton() {
    ResendOtpCode(guard, parentScreen);
}

void SignupOtpPopup::OnChangeButton() {
    Hide();
    ChangeTo(UISystem::ScreenName::SignupScreen);
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::SignupOtpPopup, SignupOtpPopup, UISystem::BaseUI::Fields(f),
                         f.Field("OtpInputField", &Korvane::UI::SignupOtpPopup::OtpInputField),
                         f.Field("noteText", &Korvane::UI::SignupOtpPopup::noteText),
                         f.Field("verifyButton", &Korvane::UI::SignupOtpPopup::verifyButton),
                         f.Field("resendButton", &Korvane::UI::SignupOtpPopup::resendButton),
                         f.Field("changeButton", &Korvane::UI::SignupOtpPopup::changeButton));
