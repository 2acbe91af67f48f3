#pragma once
// Confirms the one-time password the server sent by SMS after the login form.
#include "screens/common/ButtonBindings.h"
#include "screens/common/ReplyGuard.h"
#include "ui/Popup.h"

namespace platform {
class Button;
class InputField;
}  // namespace platform

namespace Korvane::UI {

class LoginOtpPopup : public UISystem::Popup {
public:
    platform::InputField* OtpInputField = nullptr;
    platform::Button* continueButton = nullptr;
    platform::Button* resendButton = nullptr;
    platform::Button* changeButton = nullptr;

    void OnContinueButton();
    void OnResendButton();
    /// Back to the form to correct the number.
    void OnChangeButton();

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }
    void Disable() override;

private:
    ButtonBindings buttons;
    ReplyGuard guard;
};

}  // namespace Korvane::UI
