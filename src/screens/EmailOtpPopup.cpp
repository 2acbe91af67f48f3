/*
 * Runs the mail verification as two server requests, one that sends a code and one that checks the
 * typed one. Enable and the resend button both go through SendCode and differ only in the notice
 * shown on success. Both requests share one guard, and their replies end in a message over the
 * parent screen. Only a successful check attaches an action to that message, which marks the
 * address verified and opens the profile.
 */
#include "screens/EmailOtpPopup.h"

#include "api/APIManager.h"
#include "api/records/SendEmailOtpDataParser.h"
#include "api/records/SignUpDataParser.h"
#include "core/GameConstants.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/InputField.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/ServerRequest.h"

namespace Korvane::UI {

void EmailOtpPopup::OnCreate() {
    Popup::OnCreate();
    SetBackKeyAction([this] { Hide(); });
    buttons.Bind(verifyButton, [this] { OnVerifyButton(); });
    buttons.Bind(resendButton, [this] { OnResendButton(); });
}

void EmailOtpPopup::Enable() {
    Popup::Enable();
    SendCode(CODE_SENT_NOTICE);
}

void EmailOtpPopup::OnResendButton() {
    if (APIManager::useAPI) SendCode(NEW_CODE_SENT_NOTICE);
}

// The notice is taken by value and copied into the reply lambda, since the reply can arrive after
// this call has returned.
void EmailOtpPopup::SendCode(std::string notice) {
    ServerRequest::Send<SendEmailOtpDataParser>(
        guard, ServerRequest::Over(*this),
        [](APIManager& api, auto onReply, auto onFailed) {
            api.SendEmailVerificationCode(std::move(onReply), std::move(onFailed));
        },
        [this, notice](const SendEmailOtpDataParser& record) {
            // Success needs both a Data part and the SUCCESS status; with either one absent, the
            // server's own message is shown instead.
            ShowInfoPopUp(record.Data && record.Status == ReplyStatus::SUCCESS ? notice
                                                                               : record.Message);
        });
}

void EmailOtpPopup::OnVerifyButton() {
    if (!APIManager::useAPI) return;
    // A missing input field counts as empty text, so it ends in the ENTER_OTP prompt and sends no
    // request.
    const std::string code = OtpInputField ? OtpInputField->text : std::string();
    if (code.empty()) return ShowInfoPopUp(ENTER_OTP);
    // The request lambda borrows the local code by reference, so it must run before this method
    // returns; the reply lambda may run later and therefore captures only this.
    ServerRequest::Send<SignUpDataParser>(
        guard, ServerRequest::Over(*this),
        [&code](APIManager& api, auto onReply, auto onFailed) {
            api.VerifyEmailOTP(code, std::move(onReply), std::move(onFailed));
        },
        [this](const SignUpDataParser& record) {
            if (!record.Data || record.Status != ReplyStatus::SUCCESS)
                return ShowInfoPopUp(record.Message);
            // The flag and the screen change travel with the message as its action and are not
            // carried out here. The action captures nothing, so it does not depend on this popup
            // still existing.
            ShowInfoPopUp(EMAIL_VERIFIED, {[] {
                              GameConstants::EmailVerified = true;
                              ChangeTo(UISystem::ScreenName::ProfileScreen);
                          }});
        });
}

void EmailOtpPopup::ShowInfoPopUp(const std::string& information,
                                  std::vector<std::function<void()>> actions) {
    ShowMessageOver(parentScreen, information, std::move(actions));
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::EmailOtpPopup, EmailOtpPopup, UISystem::BaseUI::Fields(f),
                         f.Field("OtpInputField", &Korvane::UI::EmailOtpPopup::OtpInputField),
                         f.Field("verifyButton", &Korvane::UI::EmailOtpPopup::verifyButton),
                         f.Field("resendButton", &Korvane::UI::EmailOtpPopup::resendButton));
