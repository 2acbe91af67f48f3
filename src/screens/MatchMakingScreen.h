#pragma once
// The wait for the opponent: both players' avatars and names, the waiting countdown (none for
// a private race, whose code is shown and can be shared), the server's matchmaking and race
// records, the theme the master fixes for both, and the hand-over to the race scene, which
// the master loads for both clients.
#include "network/RoomSubscriptions.h"
#include "platform/engine/Task.h"
#include "platform/rooms/RoomValue.h"
#include "screens/common/ButtonBindings.h"
#include "screens/common/ReplyGuard.h"
#include "ui/Screen.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace Korvane::UI {

class MatchMakingScreen : public UISystem::Screen {
public:
    static constexpr uint8_t THEME_PROPERTIES = 121;
    static constexpr float ROOM_JOIN_SECONDS = 15;  ///< above this, leaving returns to the lobby
    static constexpr const char* OPPONENT_LEFT = "Opponent disconnected, Please try again";
    static constexpr const char* SHARE_TEXT = "Play private race with your friend using the code: ";

    float waitTime = 5;  ///< seconds between the opponent's arrival and the scene load
    float timer = 60;    ///< seconds of waiting left
    bool IsRoomJoinTimeAvailable = true;
    bool success = false;                    ///< the race record was asked for in this room
    bool isPlayersConnected = false;         ///< the hand-over to the race scene has started
    std::vector<std::string> avatarSprites;  ///< indexed by the player property "an"

    platform::Text* raceTypeText = nullptr;
    platform::Text* themeText = nullptr;
    platform::Text* betAmountText = nullptr;
    platform::Text* countdownText = nullptr;
    platform::Text* roomCodeText = nullptr;
    platform::Text* onlineCountText = nullptr;
    platform::Image* localAvatar = nullptr;
    platform::Text* localName = nullptr;
    platform::Image* opponentAvatar = nullptr;
    platform::Text* opponentName = nullptr;
    platform::GameObject* opponentSearch = nullptr;  ///< the search animation
    platform::Button* cancelButton = nullptr;
    platform::Button* shareButton = nullptr;

    void OnCancelButtonClicked();
    void OnShareButtonClicked();
    void UpdateUI();
    void CreateRaceAPIs();
    void ChangeSceneOnPlayerConnected();

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;
    using UISystem::Screen::Show;
    void Enable() override;
    void Disable() override;
    void Hide() override;

private:
    void Listen();
    void SendMatchMakingRecord(bool create);
    void OnRoomLeft();
    void OnEvent(uint8_t code, const platform::RoomValue& payload);
    void ShowPlayer(int actor, platform::Image* avatar, platform::Text* name);
    platform::Task<void> CountDown();
    platform::Task<void> HandOver();

    ButtonBindings buttons;
    RoomSubscriptions room;
    ReplyGuard guard;
    platform::TaskHandle timerTask;
    platform::TaskHandle handOverTask;
};

}  // namespace Korvane::UI
