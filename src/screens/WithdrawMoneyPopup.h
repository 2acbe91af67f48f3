#pragma once
// The choice between a withdrawal to a UPI address and one to a bank account, with the
// winnings that can be withdrawn and the configured minimum.
#include "screens/common/ButtonBindings.h"
#include "ui/Popup.h"
#include "ui/PopupList.h"

#include <string>

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace Korvane::UI {

class WithdrawMoneyPopup : public UISystem::Popup, public UISystem::PopupList {
public:
    static constexpr const char* MINIMUM_WITHDRAWAL = "Minimum withdrawal amount is {0}Rs.";

    platform::Text* winningAmountText = nullptr;
    platform::Text* infoText = nullptr;
    platform::Button* upiButton = nullptr;
    platform::Button* bankButton = nullptr;
    platform::Button* withdrawalHistoryButton = nullptr;
    platform::Button* continueButton = nullptr;

    void OnUPIButton();
    void OnBankButton();
    /// The withdrawal history over the screen this popup is open on.
    void OnWithdrawalHistoryButton();
    void OnContinueButton();

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }
    void Enable() override;

private:
    ButtonBindings buttons;
};

}  // namespace Korvane::UI
