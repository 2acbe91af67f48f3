#pragma once
// The entry amounts of a race for money (and of a quick race): one item per amount, refreshed
// every 10 seconds while open. An item's join button draws a random theme and asks for the
// race through the race setup screen; the room join that follows is handled here.
#include "api/records/BetAmountSelectionData.h"
#include "platform/engine/Task.h"
#include "screens/common/ButtonBindings.h"
#include "screens/common/ItemRows.h"
#include "screens/common/ReplyGuard.h"
#include "screens/common/RoomJoinHandling.h"
#include "ui/Popup.h"

#include <map>

namespace platform {
class Button;
}

namespace Korvane::UI {

class BetAmountSelectionItem;

class BetAmountSelectionPopup : public UISystem::Popup {
public:
    static constexpr double REFRESH_SECONDS = 10;
    static constexpr const char* JOIN_FAILED = "Room joined failed, try to join again";

    platform::PrefabRef itemTemplate;
    platform::GameObject* contentParent = nullptr;
    platform::Button* closeButton = nullptr;
    std::map<int32_t, BetAmountSelectionItem*> items;  ///< by BettingAmountId

    void GetBettingAmount();
    void OnJoin(const BetAmountSelectionData& entry);
    void OnCloseButton();

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }
    void Enable() override;
    void Disable() override;

private:
    platform::Task<void> Refresh();
    void OnReply(std::string_view reply);
    void Clear();

    ButtonBindings buttons;
    ItemRows rows;
    ReplyGuard guard;
    RoomJoinHandling joins;
    platform::TaskHandle refreshTask;
};

}  // namespace Korvane::UI
