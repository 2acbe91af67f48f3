#pragma once
// The support contact from the server, and the way to the web support page.
#include "screens/common/ButtonBindings.h"
#include "screens/common/ReplyGuard.h"
#include "ui/Popup.h"

#include <string>
#include <string_view>

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace Korvane {
struct ContactDetails;
}

namespace Korvane::UI {

class ContactUsPopup : public UISystem::Popup {
public:
    platform::Text* mobileNumber = nullptr;
    platform::Text* emailAddress = nullptr;
    std::string customerSupportUrl;  ///< not used
    platform::Button* customerSupportButton = nullptr;
    platform::Button* closeButton = nullptr;

    /// The support address followed by the player's support token.
    static std::string SupportPageUrl();
    /// Opens the support page in the browser; the token never reaches a log.
    void OnCustomerSupportButton();

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }
    void Enable() override;

private:
    void OnReply(const ContactDetails& record);

    ButtonBindings buttons;
    ReplyGuard guard;
};

}  // namespace Korvane::UI
