#pragma once
// The returning player's road in: the mobile number the server sends the login code to.
#include "screens/common/ButtonBindings.h"
#include "screens/common/ReplyGuard.h"
#include "ui/PopupList.h"
#include "ui/Screen.h"

#include <vector>

namespace platform {
class Button;
class InputField;
}  // namespace platform

namespace Korvane::UI {

class LoginScreen : public UISystem::Screen, public UISystem::PopupList {
public:
    static constexpr const char* ENTER_MOBILE_NUMBER = "Enter Mobile Number";

    platform::InputField* MobileNumberInputField = nullptr;
    platform::Button* loginButton = nullptr;
    platform::Button* backButton = nullptr;
    platform::Button* socialLoginButton = nullptr;

    void OnLoginButton();
    /// To the sign-up form.
    void OnBackButton();
    void OnSocialLoginButton();

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }
    void OnLateUpdate() override;
    void Disable() override;
    void Hide() override;

private:
    void ClearNumber();

    ButtonBindings buttons;
    ReplyGuard guard;
};

}  // namespace Korvane::UI
