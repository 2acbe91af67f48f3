/*
 * Shows the player's referral code and passes an invitation to the share sheet. The code is read
 * from GameConstants both for display and for the message, so the two agree as long as it does not
 * change while the popup is open.
 */
#include "screens/ReferralPopup.h"

#include "core/GameConstants.h"
#include "platform/device/ShareSheet.h"
#include "platform/device/UrlOpener.h"
#include "platform/engine/DataFolder.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Text.h"

#include <fmt/format.h>

namespace Korvane::UI {

void ReferralPopup::OnCreate() {
    Popup::OnCreate();
    // The back key and the continue button do the same thing.
    SetBackKeyAction([this] { Hide(); });
    buttons.Bind(inviteButton, [this] { OnInviteButton(); });
    buttons.Bind(continueButton, [this] { Hide(); });
}

bool ReferralPopup::IsEnable() const {
    return canvas && canvas->enabled();
}

void ReferralPopup::Enable() {
    Popup::Enable();
    // Read at each opening, since the code may be stored after the popup was created.
    if (rcText) rcText->SetText(GameConstants::ReferralCode);
}

std::string ReferralPopup::InvitationText() {
    return fmt::format(
        "Download the korvane using this link: {} and Use this referral code to get extra bonus "
        "on sign up: {}",
        platform::UrlOpener::StorePageUrl(), std::string(GameConstants::ReferralCode));
}

void ReferralPopup::OnInviteButton() {
    // Shares the copy in the data folder, which RaceSelectionScreen puts there; both classes must
    // keep the same INVITE_FILE name.
    platform::ShareSheet::Share({"Invite", "Send Invitation", InvitationText(),
                                 platform::DataFolder::File(INVITE_FILE).string(), "image/png"});
}

}  // namespace Korvane::UI

using Korvane::UI::ReferralPopup;
KV_REGISTER_COMPONENT(ReferralPopup, UISystem::BaseUI::Fields(f),
                      f.Field("rcText", &ReferralPopup::rcText),
                      f.Field("inviteButton", &ReferralPopup::inviteButton),
                      f.Field("continueButton", &ReferralPopup::continueButton));
