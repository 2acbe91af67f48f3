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

void EmailOtpPopup::SendCode(std::string notice) {
    if (!ServerCallsOn()) return;
    ShowLoading();
    APIManager::Instance->SendEmailVerificationCode(
        guard.Wrap([this, notice](std::string_view reply) {
            HideLoading();
            const std::optional<SendEmailOtpDataParser> record =
                ReadRecord<SendEmailOtpDataParser>(reply);
            if (!record) return;
            ShowInfoPopUp(record->Data && record->Status == ReplyStatus::SUCCESS ? notice
                                                                                 : record->Message);
        }),
        guard.Wrap([this](std::string_view error) {
            HideLoading();
            ShowInfoPopUp(std::string(error));
        }));
}

void EmailOtpPopup::OnVerifyButton() {
    if (!APIManager::useAPI) return;
    const std::string code = OtpInputField ? OtpInputField->text : std::string();
    if (code.empty()) return ShowInfoPopUp(ENTER_OTP);
    if (!APIManager::Instance) return;
    ShowLoading();
    APIManager::Instance->VerifyEmailOTP(code, guard.Wrap([this](std::string_view reply) {
        HideLoading();
        const std::optional<SignUpDataParser> record = ReadRecord<SignUpDataParser>(reply);
        if (!record) return;
        if (!record->Data || record->Status != ReplyStatus::SUCCESS)
            return ShowInfoPopUp(record->Message);
        ShowInfoPopUp(EMAIL_VERIFIED, {[] {
                          GameConstants::EmailVerified = true;
                          ChangeTo(UISystem::ScreenName::ProfileScreen);
                      }});
    }),
                                         guard.Wrap([this](std::string_view error) {
                                             HideLoading();
                                             ShowInfoPopUp(std::string(error));
                                         }));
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
