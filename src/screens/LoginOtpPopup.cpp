/*
 * Checks the typed one-time code with the server and, once it is accepted, marks the player as
 * logged in and moves on to AssetBundleDownloadScreen. Continue hides the popup straight after
 * sending, so the answer arrives when it is already closed. The change button and the back key
 * share one way back to the login form.
 */
#include "screens/LoginOtpPopup.h"

#include "core/GameConstants.h"
#include "integrations/AnalyticsTracker.h"
#include "integrations/DeepLinkEventsController.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/InputField.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/AccountVerification.h"
#include "screens/common/ScreenNavigation.h"

namespace Korvane::UI {

namespace {
constexpr const char* SELF = "LoginOtpPopup";
}

void LoginOtpPopup::OnCreate() {
    Popup::OnCreate();
    buttons.Bind(continueButton, [this] { OnContinueButton(); });
    buttons.Bind(resendButton, [this] { OnResendButton(); });
    buttons.Bind(changeButton, [this] { OnChangeButton(); });
    SetBackKeyAction([this] { OnChangeButton(); });
}

void LoginOtpPopup::Disable() {
    Popup::Disable();
    if (OtpInputField) OtpInputField->SetTextWithoutNotify("");
}

void LoginOtpPopup::OnContinueButton() {
    if (!ServerCallsOn()) return;
    // Copied out of the field, because Disable empties it while the answer may still be pending.
    const std::string code = OtpInputField ? OtpInputField->text : std::string();
    if (code.empty()) return ShowMessageOver(parentScreen, ENTER_OTP);
    UISystem::Screen* over = parentScreen;
    // The success step captures nothing and works only through globals and static calls, so it
    // does not need the popup to be open.
    VerifyOtpCode(code, guard, over, [] {
        // The flag is set before the event is raised, so whoever handles the event already sees
        // the player as logged in.
        GameConstants::Login = true;
        DeepLinkEventsController::RaiseLoginCompleted();
        ChangeTo(UISystem::ScreenName::AssetBundleDownloadScreen);
        HideLoading();
        if (AnalyticsTracker::Instance)
            AnalyticsTracker::Instance->ScreenVisit("RaceSelectionScreen", SELF);
    });
    // Not reopened: after a rejected code the player asks for a new one from the login screen.
    Hide();
}

void LoginOtpPopup::OnResendButton() {
    // Needs no number from this popup: the login screen stored it in
    // GameConstants::UserMobileNumber when its request succeeded.
    ResendOtpCode(guard, parentScreen);
}

void LoginOtpPopup::OnChangeButton() {
    Hide();
    GoToScreen(UISystem::ScreenName::LoginScreen, SELF);
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::LoginOtpPopup, LoginOtpPopup, UISystem::BaseUI::Fields(f),
                         f.Field("OtpInputField", &Korvane::UI::LoginOtpPopup::OtpInputField),
                         f.Field("continueButton", &Korvane::UI::LoginOtpPopup::continueButton),
                         f.Field("resendButton", &Korvane::UI::LoginOtpPopup::resendButton),
                         f.Field("changeButton", &Korvane::UI::LoginOtpPopup::changeButton));
