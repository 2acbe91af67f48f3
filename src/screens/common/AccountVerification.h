#pragma once
// What the sign-up and login code popups share: the code check, the resend and the profile
// the server's verification reply signs in.
#include "screens/common/ReplyGuard.h"
#include "ui/PopupView.h"

#include <functional>
#include <string>
#include <vector>

namespace UISystem {
class Screen;
}

namespace Korvane {
struct VerifyOtpData;
}

namespace Korvane::UI {

inline constexpr const char* ENTER_OTP = "Please Enter OTP";
inline constexpr const char* OTP_SENT_TO = "OTP has been sent to ";

/// Shows the popup from the screen's own list, or the controller's of that name when the
/// scene left the list empty.
void OpenListedPopup(UISystem::Screen* screen, const std::vector<UISystem::PopupView>& popupViews,
                     UISystem::PopupName name);

/// The verified player's profile into the player state store (balances come later).
void StoreVerifiedProfile(const VerifyOtpData& profile);

/// Sends the typed code; on a verified reply stores the profile and shows the verified
/// message over `over`, whose one close action is `onAcknowledged`.
void VerifyOtpCode(const std::string& code, const ReplyGuard& guard, UISystem::Screen* over,
                   std::function<void()> onAcknowledged);

/// Asks for a new code for the stored mobile number and shows the server's message.
void ResendOtpCode(const ReplyGuard& guard, UISystem::Screen* over);

}  // namespace Korvane::UI
