#include "screens/WithdrawalScreen.h"

#include "api/records/BankTransferDataParser.h"
#include "api/records/SignUpDataParser.h"
#include "core/GameConstants.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/ScreenNavigation.h"
#include "screens/common/ServerRequest.h"

#include <fmt/format.h>

#include <optional>

namespace Korvane::UI {

using UISystem::ScreenName;

void WithdrawalScreen::OnCreate() {
    Screen::OnCreate();
    buttons.Bind(withdrawButton, [this] { OnWithdrawButton(); });
    buttons.Bind(backButton, [this] { OnBackButton(); });
}

void WithdrawalScreen::OnLateUpdate() {
    // A popup stacked on the screen takes the back key itself.
    if (canvas && canvas->enabled() && visibleBaseUI.size() <= 1 && BackKeyPressed())
        OnBackButton();
}

void WithdrawalScreen::Enable() {
    Screen::Enable();
    if (mainBalanceCoins)
        mainBalanceCoins->SetText(fmt::format("{0}", GameConstants::WinningBalance.Get()));
    RequestInstructions();
}

void WithdrawalScreen::Disable() {
    Screen::Disable();
    ClearFields();
}

void WithdrawalScreen::Hide() {
    Screen::Hide();
    ClearFields();
}

void WithdrawalScreen::RequestInstructions() {
    // A page without data counts as no page; one with data but another status leaves the text.
    ServerRequest::SendAndRead(
        guard, ServerRequest::Over(this, SOMETHING_WENT_WRONG),
        [this](APIManager& api, auto onReply, auto onFailed) {
            api.GetCMS(InstructionsPage(), std::move(onReply), std::move(onFailed));
        },
        [](std::string_view reply) -> std::optional<BankTransferDataParser> {
            std::optional<BankTransferDataParser> record =
                ReadRecord<BankTransferDataParser>(reply);
            if (!record || !record->Data) return std::nullopt;
            return record;
        },
        [this](const BankTransferDataParser& record) {
            if (record.Status == ReplyStatus::SUCCESS && Instructions())
                Instructions()->SetText(record.Data->PageContent);
        });
}

void WithdrawalScreen::OnWithdrawButton() {
    for (const Check& check : Checks())
        if (TextOf(check.field).empty()) return ShowMessageOver(this, check.message);
    const std::string amount = TextOf(addAmountTextField);
    ServerRequest::Send<SignUpDataParser>(
        guard, ServerRequest::Over(this, SOMETHING_WENT_WRONG),
        [this, &amount](APIManager& api, auto onReply, auto onFailed) {
            Send(api, amount, std::move(onReply), std::move(onFailed));
        },
        [this](const SignUpDataParser& record) { ShowMessageOver(this, record.Message); });
}

void WithdrawalScreen::OnBackButton() {
    GoToScreen(ScreenName::RaceSelectionScreen, Name());
}

std::string WithdrawalScreen::TextOf(const platform::InputField* field) {
    return field ? field->text : std::string();
}

void WithdrawalScreen::ClearFields() {
    for (const Check& check : Checks())
        if (check.field) check.field->SetTextWithoutNotify("");
}

}  // namespace Korvane::UI
