#pragma once
// Checks the code the server mailed to the player's address; it sends a code by itself each
// time it becomes visible, and again on request.
#include "screens/common/ButtonBindings.h"
#include "screens/common/ReplyGuard.h"
#include "ui/Popup.h"

#include <string>
#include <string_view>

namespace platform {
class Button;
class InputField;
}  // namespace platform

namespace Korvane::UI {

class EmailOtpPopup : public UISystem::Popup {
public:
    static constexpr const char* CODE_SENT_NOTICE =
        "Please Check your email address for verification code";
    static constexpr const char* NEW_CODE_SENT_NOTICE =
        "Please Check your email address for the new verification code";
    static constexpr const char* ENTER_OTP = "Please Enter OTP";
    static constexpr const char* EMAIL_VERIFIED = "Email Verified";

    platform::InputField* OtpInputField = nullptr;
    platform::Button* verifyButton = nullptr;
    platform::Button* resendButton = nullptr;

    void OnVerifyButton();
    void OnResendButton();

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }
    void Enable() override;

private:
    void SendCode(std::string notice);
    void ShowInfoPopUp(const std::string& information,
                       std::vector<std::function<void()>> actions = {});

    ButtonBindings buttons;
    ReplyGuard guard;
};

}  // namespace Korvane::UI
