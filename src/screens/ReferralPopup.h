#pragma once
// The player's referral code and the invitation to share with it.
#include "screens/common/ButtonBindings.h"
#include "ui/Popup.h"

#include <string>

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace Korvane::UI {

class ReferralPopup : public UISystem::Popup {
public:
    static constexpr const char* INVITE_FILE = "Invite.png";

    platform::Text* rcText = nullptr;
    platform::Button* inviteButton = nullptr;
    platform::Button* continueButton = nullptr;

    /// The canvas is enabled.
    bool IsEnable() const;
    /// The invitation's text: the store link, then the referral code.
    static std::string InvitationText();
    /// Opens the share sheet with the invitation picture and text.
    void OnInviteButton();

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }
    void Enable() override;

private:
    ButtonBindings buttons;
};

}  // namespace Korvane::UI
