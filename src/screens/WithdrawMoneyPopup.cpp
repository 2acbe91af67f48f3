#include "screens/WithdrawMoneyPopup.h"

#include "core/GameConstants.h"
#include "integrations/AnalyticsTracker.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "screens/common/ScreenNavigation.h"
#include "ui/CanvasUtility.h"

#include <fmt/format.h>

namespace Korvane::UI {

using UISystem::ScreenName;

namespace {
constexpr const char* SELF = "WithdrawMoneyPopup";
}

void WithdrawMoneyPopup::OnCreate() {
    Popup::OnCreate();
    SetBackKeyAction([this] { OnContinueButton(); });
    buttons.Bind(upiButton, [this] { OnUPIButton(); });
    buttons.Bind(bankButton, [this] { OnBankButton(); });
    buttons.Bind(withdrawalHistoryButton, [this] { OnWithdrawalHistoryButton(); });
    buttons.Bind(continueButton, [this] { OnContinueButton(); });
}

void WithdrawMoneyPopup::Enable() {
    Popup::Enable();
    if (winningAmountText)
        winningAmountText->SetText(fmt::format("{0}", GameConstants::WinningBalance.Get()));
    if (infoText)
        infoText->SetText(fmt::format(fmt::runtime(MINIMUM_WITHDRAWAL),
                                      GameConstants::MinmumWithdrawalableAmount.Get()));
}

void WithdrawMoneyPopup::OnUPIButton() {
    Disable();
    GoToScreen(ScreenName::UPIMoneyScreen, SELF);
}

void WithdrawMoneyPopup::OnBankButton() {
    Disable();
    GoToScreen(ScreenName::BankTransferScrren, SELF);
}

void WithdrawMoneyPopup::OnWithdrawalHistoryButton() {
    if (UISystem::CanvasUtility::ShowPopups(parentScreen, popupViews,
                                            UISystem::PopupName::WithdrawalHistoryPopup) &&
        AnalyticsTracker::Instance)
        AnalyticsTracker::Instance->ScreenVisit("WithdrawalHistoryPopup", SELF);
}

void WithdrawMoneyPopup::OnContinueButton() {
    Disable();
    GoToScreen(ScreenName::RaceSelectionScreen, SELF);
}

}  // namespace Korvane::UI

using Korvane::UI::WithdrawMoneyPopup;
KV_REGISTER_COMPONENT_AS(WithdrawMoneyPopup, WithdrawMoneyPopup, UISystem::BaseUI::Fields(f),
                         f.Field("winningAmountText", &WithdrawMoneyPopup::winningAmountText),
                         f.Field("infoText", &WithdrawMoneyPopup::infoText),
                         f.Field("upiButton", &WithdrawMoneyPopup::upiButton),
                         f.Field("bankButton", &WithdrawMoneyPopup::bankButton),
                         f.Field("withdrawalHistoryButton",
                                 &WithdrawMoneyPopup::withdrawalHistoryButton),
                         f.Field("continueButton", &WithdrawMoneyPopup::continueButton));
