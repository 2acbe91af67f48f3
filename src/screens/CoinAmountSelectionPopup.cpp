/*
 * Offers the entry amounts as a list and stores the one the player picks. Enable empties the list
 * and asks the server, and the reply handler adds a row per amount whose onSelect leads to
 * OnSelect. That writes the entry's id, time and distance to GameConstants, passes on the fee and
 * hides the popup. Closing without a pick leaves those values alone and goes to the home screen.
 */
#include "screens/CoinAmountSelectionPopup.h"

#include "api/records/BettingAmounts.h"
#include "core/GameConstants.h"
#include "platform/engine/GameObject.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "screens/CreateRaceScreen.h"
#include "screens/SelectRaceAmountItem.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/ScreenNavigation.h"
#include "screens/common/ServerRequest.h"

#include <fmt/format.h>

namespace Korvane::UI {

namespace {
constexpr const char* SELF = "CoinAmountSelectionPopup";
}

void CoinAmountSelectionPopup::OnCreate() {
    Popup::OnCreate();
    rows.itemTemplate = itemTemplate;
    rows.parent = contentParent;
    buttons.Bind(closeButton, [this] { OnCloseButton(); });
    SetBackKeyAction([this] { OnCloseButton(); });
}

void CoinAmountSelectionPopup::Enable() {
    Popup::Enable();
    rows.Clear();
    // Copied into the reply handler below rather than captured by reference, because the handler
    // can run after Enable has returned and its locals are gone.
    auto show = [this](const std::string& text) { ShowMessageOver(parentScreen, text); };
    ServerRequest::Send<BettingAmounts>(
        guard, ServerRequest::Messages{show, SOMETHING_WENT_WRONG},
        [](APIManager& api, auto onReply, auto onFailed) {
            api.GetBettingAmount(std::move(onReply), std::move(onFailed));
        },
        [this, show](const BettingAmounts& reply) {
            if (reply.Status != ReplyStatus::SUCCESS || !reply.Data) return show(reply.Message);
            for (const BettingAmountsDatum& entry : *reply.Data) {
                platform::GameObject* made = rows.Add();
                if (made) made->name = fmt::format("Entry{}", entry.BettingAmountId);
                auto* item = made ? made->GetComponent<SelectRaceAmountItem>() : nullptr;
                // A row without a SelectRaceAmountItem is left unfilled, and the remaining amounts
                // are still listed.
                if (!item) continue;
                item->Fill(entry);
                item->onSelect = [this](const BettingAmountsDatum& chosen) { OnSelect(chosen); };
            }
        });
}

void CoinAmountSelectionPopup::Disable() {
    rows.Clear();
    Popup::Disable();
}

void CoinAmountSelectionPopup::OnSelect(const BettingAmountsDatum& entry) {
    GameConstants::BettingId = entry.BettingAmountId;
    GameConstants::RaceTimer = entry.RaceTime;
    GameConstants::RaceDistance = entry.RaceDistance;
    // SetEntryFee stores JoineeBettingAmount and also updates the fee label of the setup screen.
    // Over another screen there is no such label, so only the stored value changes.
    if (auto* setup = dynamic_cast<CreateRaceScreen*>(parentScreen))
        setup->SetEntryFee(entry.BettingAmount);
    else
        GameConstants::JoineeBettingAmount = entry.BettingAmount;
    Hide();
}

void CoinAmountSelectionPopup::OnCloseButton() {
    rows.Clear();
    Hide();
    GoToScreen(UISystem::ScreenName::HomeScreen, SELF);
}

}  // namespace Korvane::UI

using Korvane::UI::CoinAmountSelectionPopup;
KV_REGISTER_COMPONENT_AS(CoinAmountSelectionPopup, CoinAmountSelectionPopup,
                         UISystem::BaseUI::Fields(f),
                         f.Field("itemTemplate", &CoinAmountSelectionPopup::itemTemplate),
                         f.Field("contentParent", &CoinAmountSelectionPopup::contentParent),
                         f.Field("closeButton", &CoinAmountSelectionPopup::closeButton));
