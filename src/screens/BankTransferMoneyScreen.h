/*
 * Declares the bank variant of WithdrawalScreen, which adds the account fields and answers the
 * base class's questions through const overrides: what to check, which instructions page to use,
 * where its text goes and how to send.
 */
#pragma once
// A withdrawal of winnings to a bank account.
#include "screens/WithdrawalScreen.h"

namespace Korvane::UI {

class BankTransferMoneyScreen : public WithdrawalScreen {
public:
    static constexpr const char* ENTER_ACCOUNT_NUMBER =
        "Enter account Number before withdraw request";
    static constexpr const char* ENTER_IFSC_CODE = "Enter ifsc Code before withdraw request";
    static constexpr const char* INSTRUCTIONS_PAGE = "BANK_TRANSFER_INSTRUCTIONS";

    platform::InputField* acoountNumberTextField = nullptr;
    platform::InputField* ifscCodeTextField = nullptr;
    platform::Text* bankTransferInfo = nullptr;

protected:
    std::vector<Check> Checks() const override;
    std::string_view InstructionsPage() const override { return INSTRUCTIONS_PAGE; }
    // Null as long as the field has not been filled in.
    platform::Text* Instructions() const override { return bankTransferInfo; }
    void Send(APIManager& api, const std::string& amount, APIManager::Callback onReply,
              APIManager::Callback onFailed) const override;
    // This text differs from the class name, so code that compares names must use exactly this
    // spelling.
    std::string_view Name() const override { return "BankTransferScrren"; }
};

}  // namespace Korvane::UI
