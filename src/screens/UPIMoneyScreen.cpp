/*
 * Adapts the shared withdrawal flow of WithdrawalScreen to UPI by naming the fields to check and
 * building the matching request.
 */
#include "screens/UPIMoneyScreen.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"

namespace Korvane::UI {

// Pairs each required field with its own message, the amount listed before the UPI ID.
std::vector<WithdrawalScreen::Check> UPIMoneyScreen::Checks() const {
    return {{addAmountTextField, ENTER_AMOUNT}, {upiTextField, ENTER_UPI_ID}};
}

void UPIMoneyScreen::Send(APIManager& api, const std::string& amount, APIManager::Callback onReply,
                          APIManager::Callback onFailed) const {
    // The amount is the one handed in by the caller, while the UPI ID is read from its field at
    // this moment. The two arguments after it stay empty for a UPI request.
    api.WithdrawRequest(WithdrawRequestType::UPI, amount, TextOf(upiTextField), {}, {},
                        std::move(onReply), std::move(onFailed));
}

}  // namespace Korvane::UI

using Korvane::UI::UPIMoneyScreen;
KV_REGISTER_COMPONENT_AS(UPIMoneyScreen, UPIMoneyScreen, UISystem::BaseUI::Fields(f),
                         f.Field("mainBalanceCoins", &UPIMoneyScreen::mainBalanceCoins),
                         f.Field("addAmountTextField", &UPIMoneyScreen::addAmountTextField),
                         f.Field("upiTextField", &UPIMoneyScreen::upiTextField),
                         f.Field("upiInfo", &UPIMoneyScreen::upiInfo),
                         f.Field("withdrawButton", &UPIMoneyScreen::withdrawButton),
                         f.Field("backButton", &UPIMoneyScreen::backButton));
