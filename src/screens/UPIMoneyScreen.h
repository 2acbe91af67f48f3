/*
 * Supplies the UPI side of a withdrawal by overriding WithdrawalScreen's virtual methods: the
 * checks, the instructions page, the text widget that goes with it, and the sending of the amount.
 * Its own state is two widget pointers, both null to start with.
 */
#pragma once
// A withdrawal of winnings to a UPI address.
#include "screens/WithdrawalScreen.h"

namespace Korvane::UI {

class UPIMoneyScreen : public WithdrawalScreen {
public:
    static constexpr const char* ENTER_UPI_ID = "Enter UPI Id before withdraw request";
    static constexpr const char* INSTRUCTIONS_PAGE = "UPI_INSTRUCTIONS";

    platform::InputField* upiTextField = nullptr;
    platform::Text* upiInfo = nullptr;

protected:
    std::vector<Check> Checks() const override;
    std::string_view InstructionsPage() const override { return INSTRUCTIONS_PAGE; }
    platform::Text* Instructions() const override { return upiInfo; }
    void Send(APIManager& api, const std::string& amount, APIManager::Callback onReply,
              APIManager::Callback onFailed) const override;
    std::string_view Name() const override { return "UPIMoneyScreen"; }
};

}  // namespace Korvane::UI
