#pragma once
// The new player's form: names, mobile number, e-mail, an optional referral code and the
// accepted terms; a valid form asks the server to send the sign-up code.
#include "platform/engine/Event.h"
#include "screens/common/ButtonBindings.h"
#include "screens/common/ReplyGuard.h"
#include "ui/PopupList.h"
#include "ui/Screen.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {
class Button;
class InputField;
class Toggle;
}  // namespace platform

namespace Korvane {
struct SignUp;
}

namespace Korvane::UI {

class SignupScreen : public UISystem::Screen, public UISystem::PopupList {
public:
    static constexpr const char* ACCEPT_TERMS = "Please Accept the terms and conditions";
    static constexpr const char* ENTER_FULL_NAME = "Please Enter Full Name";
    static constexpr const char* ENTER_PLAYER_NAME = "Please Enter Player Name";
    static constexpr const char* ENTER_MOBILE_NUMBER = "Please Enter Mobile Number";
    static constexpr const char* ENTER_EMAIL = "Please Enter Email Address";
    static constexpr const char* ENTER_VALID_EMAIL = "Please Enter a valid Email Address";

    platform::InputField* fullNameInputField = nullptr;
    platform::InputField* playerNameInputField = nullptr;
    platform::InputField* mobileNumberInputField = nullptr;
    platform::InputField* emailAddressInputField = nullptr;
    platform::InputField* referralInputField = nullptr;
    platform::Toggle* toggle = nullptr;  ///< the terms are accepted
    platform::Button* continueButton = nullptr;
    platform::Button* loginButton = nullptr;
    platform::Button* socialLoginButton = nullptr;

    /// The message of the first failing check of the form, none when it may be sent.
    std::optional<std::string> FirstFailedCheck() const;
    /// The five fields as typed.
    SignUp FormRecord() const;

    void OnContinueButton();
    void OnLoginButton();
    void OnSocialLoginButton();
    /// Opens one of this screen's popups over it.
    void OpenPopup(UISystem::PopupName name);

    void OnCreate() override;
    void OnDestroy() override;
    void Disable() override;

private:
    ButtonBindings buttons;
    ReplyGuard guard;
    platform::SubscriptionId toggleSubscription = 0;
    platform::SubscriptionId termsSubscription = 0;
};

}  // namespace Korvane::UI
