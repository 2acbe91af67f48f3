/*
 * Gathers the sign-up form, checks it locally and sends it to the server, opening the code popup
 * when the reply is a success. The terms check box works through a round trip: changing it opens
 * TandCPopup, and the answer raised there sets the box without another notification. Before
 * sending, the typed details go into GameConstants, where later steps such as SignupOtpPopup read
 * them.
 */
#include "screens/SignupScreen.h"

#include "api/APIManager.h"
#include "api/SignUp.h"
#include "api/records/SignUpDataParser.h"
#include "core/GameConstants.h"
#include "integrations/AnalyticsTracker.h"
#include "integrations/SocialSdkManager.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Toggle.h"
#include "screens/TandCPopup.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/AccountVerification.h"
#include "screens/common/ScreenNavigation.h"
#include "screens/common/ServerRequest.h"
#include "ui/CanvasUtility.h"
#include "ui/Popup.h"

#include <algorithm>

namespace Korvane::UI {

using UISystem::CanvasUtility;
using UISystem::PopupName;
using UISystem::ScreenName;

namespace {
constexpr const char* SELF = "SignupScreen";

// A missing field reads as empty text, so a required one fails its check instead of being
// dereferenced.
std::string TextOf(const platform::InputField* field) {
    return field ? field->text : std::string();
}
}  // namespace

void SignupScreen::OnCreate() {
    Screen::OnCreate();
    buttons.Bind(continueButton, [this] { OnContinueButton(); });
    buttons.Bind(loginButton, [this] { OnLoginButton(); });
    buttons.Bind(socialLoginButton, [this] { OnSocialLoginButton(); });
    // The new value is ignored: ticking and unticking both open the popup, and its answer decides
    // the final state.
    if (toggle)
        toggleSubscription =
            toggle->onValueChanged.Subscribe([this](bool) { OpenPopup(PopupName::TandCPopup); });
    termsSubscription =
        TandCPopup::Answered.Subscribe([this](UISystem::Screen* over, bool accepted) {
            // Without notifying: the check box's own change is what opens the popup.
            if (over == this && toggle) toggle->SetIsOnWithoutNotify(accepted);
        });
}

void SignupScreen::OnDestroy() {
    buttons.Clear();
    if (toggle && toggleSubscription) toggle->onValueChanged.Unsubscribe(toggleSubscription);
    // Answered is static and outlives this screen, so a handler left behind would still be called
    // with a dangling this.
    TandCPopup::Answered.Unsubscribe(termsSubscription);
}

void SignupScreen::Disable() {
    // The screen's popups are closed along with it, whether or not the form is cleared below.
    CanvasUtility::DisablePopup(popupViews);
    Screen::Disable();
    // A signed-in player's details stay for the next visit.
    if (!GameConstants::AuthKey.Get().empty()) return;
    for (platform::InputField* field :
         {fullNameInputField, playerNameInputField, mobileNumberInputField, emailAddressInputField,
          referralInputField})
        if (field) field->SetTextWithoutNotify("");
}

// The checks run in a fixed order and the first failure wins, so a form with several gaps reports
// one message at a time. The referral code has no check because it is optional.
std::optional<std::string> SignupScreen::FirstFailedCheck() const {
    // A layout without the check box counts as terms not accepted, so the form can't be sent.
    if (!toggle || !toggle->isOn) return ACCEPT_TERMS;
    // The server refuses a name of only spaces too.
    if (TextOf(fullNameInputField).find_first_not_of(' ') == std::string::npos)
        return ENTER_FULL_NAME;
    // Only emptiness is tested here, so a player name of spaces passes, unlike the full name
    // above.
    if (TextOf(playerNameInputField).empty()) return ENTER_PLAYER_NAME;
    if (TextOf(mobileNumberInputField).empty()) return ENTER_MOBILE_NUMBER;
    const std::string email = TextOf(emailAddressInputField);
    if (email.empty()) return ENTER_EMAIL;
    if (!GameConstants::IsEmail(std::string_view(email))) return ENTER_VALID_EMAIL;
    return std::nullopt;
}

SignUp SignupScreen::FormRecord() const {
    return SignUp{.fullName = TextOf(fullNameInputField),
                  .playerName = TextOf(playerNameInputField),
                  .mobileNumber = TextOf(mobileNumberInputField),
                  .emailAddress = TextOf(emailAddressInputField),
                  .referralCode = TextOf(referralInputField)};
}

void SignupScreen::OnContinueButton() {
    if (!ServerCallsOn()) return;
    if (const std::optional<std::string> failed = FirstFailedCheck())
        return ShowMessageOver(this, *failed);
    const SignUp form = FormRecord();
    // Stored before the reply arrives, so these values stay even if the server refuses the form.
    // The code popup needs the mobile number for its note.
    GameConstants::UserFullName = form.fullName;
    GameConstants::UserEmailAddress = form.emailAddress;
    GameConstants::UserMobileNumber = form.mobileNumber;
    GameConstants::PlayerName = form.playerName;
    // The first lambda borrows form, a local of this method, and so may run only before this
    // method returns. The reply lambda comes later and therefore uses only this and the record it
    // is given.
    ServerRequest::Send<SignUpDataParser>(
        guard, ServerRequest::Over(this),
        [&form](APIManager& api, auto onReply, auto onFailed) {
            api.SignUp(form, std::move(onReply), std::move(onFailed));
        },
        [this](const SignUpDataParser& record) {
            // Both the data and a SUCCESS status are needed; otherwise the server's own message is
            // shown and the form stays open for another try.
            if (record.Data && record.Status == ReplyStatus::SUCCESS)
                OpenPopup(PopupName::SignupOtpPopup);
            else
                ShowMessageOver(this, record.Message);
        });
}

void SignupScreen::OpenPopup(PopupName name) {
    OpenListedPopup(this, popupViews, name);
    // The code popup is tracked as a visit of its own; opening the terms popup is not reported.
    if (name == PopupName::SignupOtpPopup && AnalyticsTracker::Instance)
        AnalyticsTracker::Instance->ScreenVisit(SELF, "SignupOtpPopup");
}

void SignupScreen::OnLoginButton() {
    ChangeTo(ScreenName::LoginScreen);
    if (AnalyticsTracker::Instance) AnalyticsTracker::Instance->ScreenVisit(SELF, "LoginScreen");
}

void SignupScreen::OnSocialLoginButton() {
    // Without the SDK manager the button does nothing. A successful social login goes straight to
    // the race selection, with no code popup in between.
    if (!SocialSdkManager::Instance) return;
    SocialSdkManager::Instance->OnLoginWithSocialButtonClicked(
        [] { ChangeTo(ScreenName::RaceSelectionScreen); },
        [] { ShowMessage(std::string(GameConstants::InfoConstants::socialLoginFailed)); });
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(
    Korvane::UI::SignupScreen, SignupScreen, UISystem::BaseUI::Fields(f),
    f.Field("fullNameInputField", &Korvane::UI::SignupScreen::fullNameInputField),
    f.Field("playerNameInputField", &Korvane::UI::SignupScreen::playerNameInputField),
    f.Field("mobileNumberInputField", &Korvane::UI::SignupScreen::mobileNumberInputField),
    f.Field("emailAddressInputField", &Korvane::UI::SignupScreen::emailAddressInputField),
    f.Field("referralInputField", &Korvane::UI::SignupScreen::referralInputField),
    f.Field("toggle", &Korvane::UI::SignupScreen::toggle),
    f.Field("continueButton", &Korvane::UI::SignupScreen::continueButton),
    f.Field("loginButton", &Korvane::UI::SignupScreen::loginButton),
    f.Field("socialLoginButton", &Korvane::UI::SignupScreen::socialLoginButton));
