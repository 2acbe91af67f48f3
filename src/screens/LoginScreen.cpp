/*
 * Sends the typed mobile number to the server and, when it is accepted, opens LoginOtpPopup on top
 * of this screen to confirm the code. A social login is the other way in: it skips the code and
 * goes straight to HomeScreen. Errors appear as messages, and the number field is cleared whenever
 * the screen is hidden or disabled.
 */
#include "screens/LoginScreen.h"

#include "api/APIManager.h"
#include "api/records/SignUpDataParser.h"
#include "core/GameConstants.h"
#include "integrations/AnalyticsTracker.h"
#include "integrations/SocialSdkManager.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/InputField.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/AccountVerification.h"
#include "screens/common/ScreenNavigation.h"
#include "screens/common/ServerRequest.h"
#include "ui/CanvasUtility.h"
#include "ui/Popup.h"

namespace Korvane::UI {

using UISystem::CanvasUtility;
using UISystem::PopupName;
using UISystem::ScreenName;

namespace {
constexpr const char* SELF = "LoginScreen";
}

void LoginScreen::OnCreate() {
    Screen::OnCreate();
    buttons.Bind(loginButton, [this] { OnLoginButton(); });
    buttons.Bind(backButton, [this] { OnBackButton(); });
    buttons.Bind(socialLoginButton, [this] { OnSocialLoginButton(); });
}

// The back key is read here only while the canvas is enabled and visibleBaseUI holds at most one
// entry. With two entries the condition fails before BackKeyPressed is called, and the key is left
// to the popup.
void LoginScreen::OnLateUpdate() {
    // A popup stacked on the screen takes the back key itself.
    if (canvas && canvas->enabled() && visibleBaseUI.size() <= 1 && BackKeyPressed())
        OnBackButton();
}

// Called from both Disable and Hide, so the number is gone whichever way the screen closes.
void LoginScreen::ClearNumber() {
    if (MobileNumberInputField) MobileNumberInputField->SetTextWithoutNotify("");
}

void LoginScreen::Disable() {
    Screen::Disable();
    ClearNumber();
}

void LoginScreen::Hide() {
    Screen::Hide();
    ClearNumber();
}

void LoginScreen::OnLoginButton() {
    if (!ServerCallsOn()) return;
    const std::string number =
        MobileNumberInputField ? MobileNumberInputField->text : std::string();
    // A missing input field also gives an empty number, so it ends in the same message and no
    // request is sent.
    if (number.empty()) return ShowMessageOver(this, ENTER_MOBILE_NUMBER);
    // The sending step borrows `number` and must run before this method returns. The reply step
    // keeps a copy, which it needs as the fallback when the record has no Data.
    ServerRequest::Send<SignUpDataParser>(
        guard, ServerRequest::Over(this),
        [&number](APIManager& api, auto onReply, auto onFailed) {
            api.LoginWithExistingUser(number, std::move(onReply), std::move(onFailed));
        },
        [this, number](const SignUpDataParser& record) {
            // A refusal shows the server's own message, opens no popup and leaves the stored
            // mobile number as it was.
            if (record.Status != ReplyStatus::SUCCESS) return ShowMessageOver(this, record.Message);
            OpenListedPopup(this, popupViews, PopupName::LoginOtpPopup);
            // Resend uses the number the server answered for (the typed one if it named none).
            GameConstants::UserMobileNumber = record.Data ? record.Data->Phone : number;
            if (AnalyticsTracker::Instance)
                AnalyticsTracker::Instance->ScreenVisit(SELF, "LoginOtpPopup");
        });
}

void LoginScreen::OnBackButton() {
    GoToScreen(ScreenName::SignupScreen, SELF);
}

void LoginScreen::OnSocialLoginButton() {
    if (!SocialSdkManager::Instance) return;
    // Neither callback captures the screen, so both can run after it has closed.
    SocialSdkManager::Instance->OnLoginWithSocialButtonClicked(
        [] { ChangeTo(ScreenName::HomeScreen); },
        [] { ShowMessage(std::string(GameConstants::InfoConstants::socialLoginFailed)); });
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::LoginScreen, LoginScreen, UISystem::BaseUI::Fields(f),
                         f.Field("MobileNumberInputField",
                                 &Korvane::UI::LoginScreen::MobileNumberInputField),
                         f.Field("loginButton", &Korvane::UI::LoginScreen::loginButton),
                         f.Field("backButton", &Korvane::UI::LoginScreen::backButton),
                         f.Field("socialLoginButton",
                                 &Korvane::UI::LoginScreen::socialLoginButton));
