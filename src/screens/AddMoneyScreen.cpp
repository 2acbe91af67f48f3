/*
 * Connects the top-up form to the balance request and the payment integration. Enabling the screen
 * requests the balance, and OnBalance copies the reply into GameConstants and the label. The add
 * button installs a callback on the shared gateway instance and passes the typed amount on; the
 * answer returns through OnPaymentResponse as a popup message. Both the back button and the back
 * key end in OnBackButton, which deals with an open message before leaving the screen.
 */
#include "screens/AddMoneyScreen.h"

#include "api/records/UserBalance.h"
#include "core/GameConstants.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/sdk/PaymentGatewayLayer.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"
#include "screens/AddMoneyGatewayIntegration.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/ScreenNavigation.h"
#include "screens/common/ServerRequest.h"
#include "ui/InformationPopup.h"
#include "ui/ViewController.h"

#include <stdexcept>

namespace Korvane::UI {

using UISystem::ScreenName;

namespace {
constexpr const char* SELF = "AddMoneyScreen";

// Returns null both when there is no controller and when it throws out_of_range for the popup, so
// callers need a single null check.
InformationPopup* MessagePopup() {
    UISystem::ViewController* controller = UISystem::ViewController::Instance;
    if (!controller) return nullptr;
    try {
        return controller->GetPopup<InformationPopup>(UISystem::PopupName::InformationPopup);
    } catch (const std::out_of_range&) {
        return nullptr;
    }
}
}  // namespace

void AddMoneyScreen::OnCreate() {
    Screen::OnCreate();
    buttons.Bind(addButton, [this] { OnAddButton(); });
    buttons.Bind(backButton, [this] { OnBackButton(); });
}

void AddMoneyScreen::OnDestroy() {
    buttons.Clear();
    // The callback captures this screen, and the gateway object may outlive it; clearing it keeps
    // a late verdict from calling into a destroyed screen.
    if (AddMoneyGatewayIntegration* gateway = AddMoneyGatewayIntegration::instance)
        gateway->OnPaymentResponse = nullptr;
}

void AddMoneyScreen::Enable() {
    Screen::Enable();
    RequestBalance();
}

void AddMoneyScreen::RequestBalance() {
    ServerRequest::Send<UserBalance>(
        guard, ServerRequest::Over(this, BALANCE_UNREADABLE),
        [](APIManager& api, auto onReply, auto onFailed) {
            api.GetUserBalance(std::move(onReply), std::move(onFailed));
        },
        [this](const UserBalance& record) { OnBalance(record); });
}

void AddMoneyScreen::OnBalance(const UserBalance& record) {
    // A reply without data shows the server's message and leaves the stored balances and the label
    // as they were.
    if (!record.Data) return ShowMessageOver(this, record.Message);
    GameConstants::WalletBalance = record.Data->WalletBalance;
    GameConstants::WinningBalance = record.Data->WinningBalance;
    GameConstants::UsableBalance = record.Data->UsableBalance;
    if (mainBalanceCoins) mainBalanceCoins->SetText(FormatCount(record.Data->WalletBalance));
}

void AddMoneyScreen::OnAddButton() {
    AddMoneyGatewayIntegration* gateway = AddMoneyGatewayIntegration::instance;
    if (!gateway) {
        platform::Log::Error("No payment gateway integration in this scene");
        return;
    }
    // Set before OnAddMoney, which reports a bad amount at once, within the call. Setting it on
    // each press also covers a gateway object replaced since the last one.
    gateway->OnPaymentResponse = [this](bool success, const std::string& message) {
        OnPaymentResponse(success, message);
    };
    // A missing amount field counts as empty text, which the gateway answers with its invalid
    // amount message.
    gateway->OnAddMoney(addAmountTextField ? addAmountTextField->text : std::string(),
                        messageTextField ? messageTextField->text : std::string());
}

void AddMoneyScreen::OnPaymentResponse(bool success, const std::string& message) {
    std::vector<std::function<void()>> actions;
    // A failure adds no action, so closing its message leaves the player on this screen to try
    // again.
    if (success) actions.push_back([] { GoToScreen(ScreenName::RaceSelectionScreen, SELF); });
    ShowMessageOver(this, message, std::move(actions));
}

void AddMoneyScreen::OnBackButton() {
    // An open message takes the press and the screen stays unless the popup's own actions leave
    // it; after a successful payment, closing the message this way still leads to the lobby.
    if (InformationPopup* popup = MessagePopup(); popup && popup->IsEnable()) {
        popup->OnCloseButtonClick();
        return;
    }
    GoToScreen(ScreenName::RaceSelectionScreen, SELF);
}

void AddMoneyScreen::Back() {
    // While the gateway's pages are open the back key is theirs.
    if (platform::PaymentGatewayLayer::getInstance()->CheckoutOpen()) return;
    // With the canvas missing or switched off the form is not on view, so the key must not trigger
    // navigation from here.
    if (!canvas || !canvas->enabled()) return;
    OnBackButton();
}

}  // namespace Korvane::UI

using Korvane::UI::AddMoneyScreen;
KV_REGISTER_COMPONENT_AS(AddMoneyScreen, AddMoneyScreen, UISystem::BaseUI::Fields(f),
                         f.Field("mainBalanceCoins", &AddMoneyScreen::mainBalanceCoins),
                         f.Field("addAmountTextField", &AddMoneyScreen::addAmountTextField),
                         f.Field("messageTextField", &AddMoneyScreen::messageTextField),
                         f.Field("addButton", &AddMoneyScreen::addButton),
                         f.Field("backButton", &AddMoneyScreen::backButton));
