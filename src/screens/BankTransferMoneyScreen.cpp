/*
 * Supplies the bank-specific parts of a withdrawal: the fields to check with their messages, and
 * the request itself. Both override hooks of WithdrawalScreen and change no state of their own, so
 * the account number and IFSC code are read from the input fields at the moment of sending.
 */
#include "screens/BankTransferMoneyScreen.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"

namespace Korvane::UI {

std::vector<WithdrawalScreen::Check> BankTransferMoneyScreen::Checks() const {
    // Each entry pairs an input field with the message that belongs to it, the amount first; a
    // further required field needs its own pair here.
    return {{addAmountTextField, ENTER_AMOUNT},
            {acoountNumberTextField, ENTER_ACCOUNT_NUMBER},
            {ifscCodeTextField, ENTER_IFSC_CODE}};
}

void BankTransferMoneyScreen::Send(APIManager& api, const std::string& amount,
                                   APIManager::Callback onReply,
                                   APIManager::Callback onFailed) const {
    // The braces leave the third argument empty, as a bank withdrawal is described by the account
    // number and IFSC code that follow it.
    api.WithdrawRequest(WithdrawRequestType::BANK, amount, {}, TextOf(acoountNumberTextField),
                        TextOf(ifscCodeTextField), std::move(onReply), std::move(onFailed));
}

}  // namespace Korvane::UI

using Korvane::UI::BankTransferMoneyScreen;
// The amount, balance and button fields are inherited from WithdrawalScreen yet listed here with
// the bank fields. The quoted names are separate from the C++ members, so renaming a member does
// not rename its key.
KV_REGISTER_COMPONENT_AS(
    BankTransferMoneyScreen, BankTransferMoneyScreen, UISystem::BaseUI::Fields(f),
    f.Field("mainBalanceCoins", &BankTransferMoneyScreen::mainBalanceCoins),
    f.Field("addAmountTextField", &BankTransferMoneyScreen::addAmountTextField),
    f.Field("acoountNumberTextField", &BankTransferMoneyScreen::acoountNumberTextField),
    f.Field("ifscCodeTextField", &BankTransferMoneyScreen::ifscCodeTextField),
    f.Field("bankTransferInfo", &BankTransferMoneyScreen::bankTransferInfo),
    f.Field("withdrawButton", &BankTransferMoneyScreen::withdrawButton),
    f.Field("backButton", &BankTransferMoneyScreen::backButton));
