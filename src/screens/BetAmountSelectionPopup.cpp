/*
 * Lists the entry amounts the server offers and keeps the list fresh while the popup is enabled.
 * Enable starts a task that asks at once and then every REFRESH_SECONDS, and a good reply fills
 * one row per BettingAmountId, reusing the rows already made. Joining from a row copies its amount
 * into the shared GameConstants and GameEnums values and hands over to CreateRaceScreen, which
 * makes the race request. Disable stops the task and drops the rows.
 */
#include "screens/BetAmountSelectionPopup.h"

#include "api/APIManager.h"
#include "api/records/BetAmountSelectionDataParser.h"
#include "core/GameConstants.h"
#include "core/GameEnums.h"
#include "network/RaceRoomJoin.h"
#include "platform/engine/Awaitables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "screens/BetAmountSelectionItem.h"
#include "screens/CreateRaceScreen.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/ScreenNavigation.h"
#include "ui/Screen.h"

#include <fmt/format.h>

namespace Korvane::UI {

using UISystem::ScreenName;

namespace {
constexpr const char* SELF = "BetAmountSelectionPopup";
}

void BetAmountSelectionPopup::OnCreate() {
    Popup::OnCreate();
    rows.itemTemplate = itemTemplate;
    rows.parent = contentParent;
    buttons.Bind(closeButton, [this] { OnCloseButton(); });
    SetBackKeyAction([this] { OnCloseButton(); });
}

void BetAmountSelectionPopup::Enable() {
    Popup::Enable();
    joins.Listen({SELF, [this] { return parentScreen; }, JOIN_FAILED,
                  [] { GoToScreen(ScreenName::RaceSelectionScreen, SELF); }});
    // Stopping the earlier task first keeps a repeated Enable from leaving two refresh loops
    // running.
    StopTask(refreshTask);
    refreshTask = StartTask(Refresh());
}

void BetAmountSelectionPopup::Disable() {
    StopTask(refreshTask);
    joins.Stop();
    Clear();
    Popup::Disable();
}

// The two go together: items holds plain pointers to components on the rows, which must not
// outlive them.
void BetAmountSelectionPopup::Clear() {
    rows.Clear();
    items.clear();
}

// The loop has no exit of its own; it ends when Disable stops the task.
platform::Task<void> BetAmountSelectionPopup::Refresh() {
    while (true) {
        GetBettingAmount();
        co_await platform::WaitRealtime{REFRESH_SECONDS};
    }
}

void BetAmountSelectionPopup::GetBettingAmount() {
    if (!ServerCallsOn()) return;
    APIManager::Instance->GetBettingAmount(
        guard.Wrap([this](std::string_view reply) { OnReply(reply); }),
        guard.Wrap(
            [this](std::string_view error) { ShowMessageOver(parentScreen, std::string(error)); }));
}

void BetAmountSelectionPopup::OnReply(std::string_view reply) {
    const auto parsed = ReadRecord<BetAmountSelectionDataParser>(reply);
    // An unreadable reply carries no message, so the fixed text is shown for it. Any failure
    // leaves the rows as they are.
    if (!parsed || parsed->Status != ReplyStatus::SUCCESS || !parsed->Data) {
        ShowMessageOver(parentScreen, parsed ? parsed->Message : SOMETHING_WENT_WRONG);
        return;
    }
    for (const BetAmountSelectionData& entry : *parsed->Data) {
        // A reference into the map: a new id gets a null entry here, and assigning item below
        // stores its row. With ids 3 and 5 shown, a reply of 3, 5 and 8 adds one row and refills
        // two.
        BetAmountSelectionItem*& item = items[entry.BettingAmountId];
        if (!item) {
            platform::GameObject* made = rows.Add();
            if (made) made->name = fmt::format("Entry{}", entry.BettingAmountId);
            item = made ? made->GetComponent<BetAmountSelectionItem>() : nullptr;
            if (!item) {
                // Erasing keeps null out of the map and lets the next refresh try again. The
                // reference item is invalid from here on.
                items.erase(entry.BettingAmountId);
                continue;
            }
            item->onJoin = [this](const BetAmountSelectionData& chosen) { OnJoin(chosen); };
        }
        item->Fill(entry);
    }
}

void BetAmountSelectionPopup::OnJoin(const BetAmountSelectionData& entry) {
    // The distribution includes both ends, hence the minus one: four themes would give 0 to 3.
    GameEnums::themeType = static_cast<ThemeType>(std::uniform_int_distribution<int>(
        0, static_cast<int>(EnumNames<ThemeType>::VALUES.size()) - 1)(RaceRoomJoin::Random()));
    // The choice travels in these shared values, not as arguments, so they are set before the
    // setup screen is asked to join.
    GameConstants::BettingId = entry.BettingAmountId;
    GameEnums::raceType = RaceType::TargetSet;
    GameConstants::JoineeBettingAmount = entry.BettingAmount;
    GameConstants::RaceDistance = entry.RaceDistance;
    GameConstants::RaceTimer = entry.RaceTime;
    CreateRaceScreen* setup = SceneScreen<CreateRaceScreen>(ScreenName::CreateRaceScreen);
    if (!setup) {
        platform::Log::Error("{}: the scene has no race setup screen", SELF);
        return;
    }
    setup->JoinRoomUsingRandomParameters();
}

void BetAmountSelectionPopup::OnCloseButton() {
    Hide();
    GoToScreen(ScreenName::VehicalModeScreen, SELF);
}

}  // namespace Korvane::UI

using Korvane::UI::BetAmountSelectionPopup;
KV_REGISTER_COMPONENT_AS(BetAmountSelectionPopup, BetAmountSelectionPopup,
                         UISystem::BaseUI::Fields(f),
                         f.Field("itemTemplate", &BetAmountSelectionPopup::itemTemplate),
                         f.Field("contentParent", &BetAmountSelectionPopup::contentParent),
                         f.Field("closeButton", &BetAmountSelectionPopup::closeButton));
