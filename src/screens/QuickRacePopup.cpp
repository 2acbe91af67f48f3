/*
 * Polls the server for open races while the popup is enabled and rebuilds the rows from each
 * reply. A record becomes a row only if its room still exists, its track is unlocked and its code
 * is not yet listed. Joining checks the room again, copies the choice into the shared game state
 * and moves on to the vehicle screen.
 */
#include "screens/QuickRacePopup.h"

#include "api/APIManager.h"
#include "api/records/MatchmakingDataParser.h"
#include "core/GameConstants.h"
#include "core/GameEnums.h"
#include "network/MultiplayerManager.h"
#include "platform/engine/Awaitables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "screens/QuickRaceItem.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/ScreenNavigation.h"
#include "screens/common/UnlockRule.h"

#include <fmt/format.h>

#include <cstdlib>

namespace Korvane::UI {

namespace {
constexpr const char* SELF = "QuickMatchPopup";

// Without a MultiplayerManager no room counts as existing, so no rows appear and joining is
// refused.
bool Listed(const std::string& roomCode) {
    return MultiplayerManager::Instance && MultiplayerManager::Instance->IsRoomExists(roomCode);
}
}  // namespace

void QuickRacePopup::OnCreate() {
    Popup::OnCreate();
    rows.itemTemplate = itemTemplate;
    rows.parent = contentParent;
    buttons.Bind(closeButton, [this] { OnCloseButton(); });
    SetBackKeyAction([this] { OnCloseButton(); });
}

void QuickRacePopup::Enable() {
    Popup::Enable();
    // Stops an earlier loop first, so enabling twice does not leave two loops polling.
    StopTask(refreshTask);
    refreshTask = StartTask(Refresh());
}

void QuickRacePopup::Disable() {
    StopTask(refreshTask);
    Clear();
    Popup::Disable();
}

// Rows and codes are emptied together; a code left in shown would keep its room out of the next
// list.
void QuickRacePopup::Clear() {
    rows.Clear();
    shown.clear();
}

// Has no end of its own: Disable() stops it. The first request goes out at once, and the pause
// counts from sending, not from the reply.
platform::Task<void> QuickRacePopup::Refresh() {
    while (true) {
        GetMatchmakingRecords();
        co_await platform::WaitRealtime{REFRESH_SECONDS};
    }
}

void QuickRacePopup::GetMatchmakingRecords() {
    if (!ServerCallsOn()) return;
    APIManager::Instance->GetMatchmakingRecords(
        guard.Wrap([this](std::string_view reply) { OnReply(reply); }),
        guard.Wrap(
            [this](std::string_view error) { ShowMessageOver(parentScreen, std::string(error)); }));
}

void QuickRacePopup::OnReply(std::string_view reply) {
    platform::Log::Info("Matchmaking records: {}", reply);
    // Comes before parsing, so a failed reply leaves the message alone instead of outdated rows.
    Clear();
    const auto parsed = ReadRecord<MatchmakingDataParser>(reply);
    if (!parsed || parsed->Status != ReplyStatus::SUCCESS || !parsed->Data) {
        if (infoText) infoText->SetText(NOT_FOUND);
        return;
    }
    if (infoText) infoText->SetText("");
    for (const MatchmakingData& record : *parsed->Data) {
        if (!Listed(record.RoomCode)) continue;
        if (record.Track == ThemeType::Forest && UnlockRule::Locked()) continue;
        // Tested last, so only codes that passed the other checks are remembered. Codes A, A, B
        // give two rows, Room0 and Room1.
        if (!shown.insert(record.RoomCode).second) continue;
        platform::GameObject* made = rows.Add();
        if (made) made->name = fmt::format("Room{}", rows.Count() - 1);
        auto* item = made ? made->GetComponent<QuickRaceItem>() : nullptr;
        if (!item) continue;
        item->Fill(record);
        item->onJoin = [this](const MatchmakingData& chosen) { OnJoin(chosen); };
    }
}

void QuickRacePopup::OnJoin(const MatchmakingData& record) {
    // The room may have filled or closed since the list was built.
    if (!Listed(record.RoomCode)) {
        ShowMessageOver(parentScreen, ROOM_FULL);
        return;
    }
    GameEnums::vehicleType = record.VehicleType;
    GameEnums::themeType = record.Track;
    GameEnums::raceType = record.Mode;
    GameConstants::BettingId = record.BettingAmountId;
    // The amount arrives as text: "2.50" becomes 2.5, and text that does not start with a number
    // gives 0.
    GameConstants::JoineeBettingAmount = std::strtof(record.BettingAmount.c_str(), nullptr);
    GameConstants::JoineeRoomName = record.RoomCode;
    // Comes last, so the next screen finds the whole choice in place; record also refers to the
    // row's own data, which Disable() clears away with the rows.
    GoToScreen(UISystem::ScreenName::VehicalModeScreen, SELF);
}

void QuickRacePopup::OnCloseButton() {
    Hide();
}

}  // namespace Korvane::UI

using Korvane::UI::QuickRacePopup;
KV_REGISTER_COMPONENT_AS(QuickRacePopup, QuickRacePopup, UISystem::BaseUI::Fields(f),
                         f.Field("itemTemplate", &QuickRacePopup::itemTemplate),
                         f.Field("contentParent", &QuickRacePopup::contentParent),
                         f.Field("infoText", &QuickRacePopup::infoText),
                         f.Field("closeButton", &QuickRacePopup::closeButton));
