#pragma once
// The quick-race list: the server's open rooms that the lobby still lists, each once, Forest
// rooms hidden while Forest is locked; refreshed every 10 seconds while open. Picking one
// takes over its settings and goes on to the vehicle screen.
#include "api/records/MatchmakingData.h"
#include "platform/engine/Task.h"
#include "screens/common/ButtonBindings.h"
#include "screens/common/ItemRows.h"
#include "screens/common/ReplyGuard.h"
#include "ui/Popup.h"

#include <set>
#include <string>

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace Korvane::UI {

class QuickRacePopup : public UISystem::Popup {
public:
    static constexpr double REFRESH_SECONDS = 10;
    static constexpr const char* NOT_FOUND = "Player's Matchmaking not found";
    static constexpr const char* ROOM_FULL = "Room is full, please try to join another room";

    platform::PrefabRef itemTemplate;
    platform::GameObject* contentParent = nullptr;
    platform::Text* infoText = nullptr;
    platform::Button* closeButton = nullptr;

    /// Room codes of the items now shown.
    const std::set<std::string>& Shown() const { return shown; }

    void GetMatchmakingRecords();
    void OnJoin(const MatchmakingData& record);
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
    std::set<std::string> shown;
    platform::TaskHandle refreshTask;
};

}  // namespace Korvane::UI
