#pragma once
// Topping up the cash wallet: the balance from the server, the amount to add and a note; the
// gateway integration does the payment and its verdict shows in the message popup (a success
// returns to the lobby when the message closes).
#include "screens/common/ButtonBindings.h"
#include "screens/common/ReplyGuard.h"
#include "ui/Screen.h"

#include <string>

namespace platform {
class Button;
class InputField;
class Text;
}  // namespace platform

namespace Korvane {
struct UserBalance;
}

namespace Korvane::UI {

class AddMoneyScreen : public UISystem::Screen {
public:
    static constexpr const char* BALANCE_UNREADABLE = "User Balance not retrieve";

    platform::Text* mainBalanceCoins = nullptr;
    platform::InputField* addAmountTextField = nullptr;
    platform::InputField* messageTextField = nullptr;  ///< a note of the player's; never sent
    platform::Button* addButton = nullptr;
    platform::Button* backButton = nullptr;

    void OnAddButton();
    void OnPaymentResponse(bool success, const std::string& message);
    /// Closes the message popup when it shows (running its close actions), else the lobby.
    void OnBackButton();

    void OnCreate() override;
    void OnDestroy() override;
    void Enable() override;
    void Back() override;

private:
    void RequestBalance();
    void OnBalance(const UserBalance& record);

    ButtonBindings buttons;
    ReplyGuard guard;
};

}  // namespace Korvane::UI
