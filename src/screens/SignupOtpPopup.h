#pragma once
// Confirms the one-time password the server sent by SMS after the signup form.
#include "screens/common/ButtonBindings.h"
#include "screens/common/ReplyGuard.h"
#include "ui/Popup.h"

namespace platform {
class Button;
class InputField;
class Text;
}  // namespace platform

namespace Korvane::UI {

class SignupOtpPopup : public UISystem::Popup {
public:
    platform::InputField* OtpInputField = nullptr;
    platform::Text* noteText = nullptr;  ///< names the number the code went to
    platform::Button* verifyButton = nullptr;
    platform::Button* resendButton = nullptr;
    platform::Button* changeButton = nullptr;

    void OnVerifyButton();
    void OnResendButton();
    /// Back to the form to correct the number.
    void OnChangeButton();

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }
    void Enable() override;
    void Disable() override;

private:
    ButtonBindings buttons;
    ReplyGuard guard;
};

}  // namespace Korvane::UI
