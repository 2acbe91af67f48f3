#pragma once
// What the two withdrawal screens share: the winnings on show, the instructions page fetched
// on every visit, the empty-field checks in their order before the one request, the server's
// answer as a message, fields cleared on leaving and the way back to the lobby.
#include "api/APIManager.h"
#include "screens/common/ButtonBindings.h"
#include "screens/common/ReplyGuard.h"
#include "ui/Screen.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Button;
class InputField;
class Text;
}  // namespace platform

namespace Korvane::UI {

class WithdrawalScreen : public UISystem::Screen {
public:
    static constexpr const char* ENTER_AMOUNT = "Enter Amount before withdraw request";

    platform::Text* mainBalanceCoins = nullptr;
    platform::InputField* addAmountTextField = nullptr;
    platform::Button* withdrawButton = nullptr;
    platform::Button* backButton = nullptr;

    /// Checks the fields in order; the first empty one shows its message, else the request
    /// goes with the texts as typed.
    void OnWithdrawButton();
    void OnBackButton();

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }
    void OnLateUpdate() override;
    void Enable() override;
    void Disable() override;
    void Hide() override;

protected:
    /// A field that must not be empty, and what is shown when it is.
    struct Check {
        platform::InputField* field;
        const char* message;
    };
    /// Every input field of the screen, the amount first, in the order they are checked.
    virtual std::vector<Check> Checks() const = 0;
    virtual std::string_view InstructionsPage() const = 0;
    virtual platform::Text* Instructions() const = 0;
    /// Sends the withdrawal of `amount` with the screen's destination.
    virtual void Send(APIManager& api, const std::string& amount, APIManager::Callback onReply,
                      APIManager::Callback onFailed) const = 0;
    virtual std::string_view Name() const = 0;

    /// The field's text, empty without a field.
    static std::string TextOf(const platform::InputField* field);

private:
    void RequestInstructions();
    void ClearFields();

    ButtonBindings buttons;
    ReplyGuard guard;
};

}  // namespace Korvane::UI
