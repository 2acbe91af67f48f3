#pragma once
// The referee of one multiplayer race, one per race scene: waits for both players, reports the
// start, keeps the server's race record alive with timer updates, decides the winner with the
// other client through the room's winner property, switches to the winner or loser screen,
// reports the end, shows the amount won, and runs the rematch exchange and the voluntary exit.
// It also cancels a race whose two clients built different roads before the countdown starts.
#include "network/RoomSubscriptions.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Task.h"
#include "race/RaceControls.h"
#include "race/RaceReadiness.h"
#include "screens/common/ReplyGuard.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class GameObject;
class Text;
}  // namespace platform

namespace Korvane {

class PlayerManager;
class RaceRecorder;

class GameManager : public platform::Component, public RaceControls, public RaceReadiness {
public:
    /// The scene's controller: the first one created while none exists.
    static inline GameManager* instance = nullptr;
    /// Raised when the winner is known: the scenes stop the vehicles, the finish camera runs.
    static inline platform::Event<> OnRaceEnds;
    /// Raised when the race is called off before its countdown (the two roads differ), with
    /// the message both players are shown.
    static inline platform::Event<const std::string&> OnRaceCancelled;
    /// The player chose to leave; the scene's room-left handler then loads the start scene.
    static inline bool GameExit = false;
    /// Winner value meaning that the player who reads it has won (written when a player quits).
    static constexpr int RACE_EXITED_CODE = -100;
    static constexpr double WINNER_POLL_INTERVAL = 3;  ///< s
    /// s both registered players have to publish their roads before the race is called off.
    static constexpr double ROAD_CHECK_TIMEOUT = 15;
    static constexpr const char* WAITING_TEXT = "Waiting for Opponent...";
    static constexpr const char* ROAD_MISMATCH_MESSAGE =
        "The two players' roads are not the same. The race is cancelled and no money was moved.";

    /// The registered vehicles by actor number; the first registration of a number wins.
    std::map<int, PlayerManager*> playerManagers;
    float currentTime = 0;  ///< s, when waiting for the opponent began
    float seconds = 0;      ///< s between timer updates
    /// s between timer updates while the server has the result open (an end reply of status 0)
    static constexpr float RESULT_POLL_SECONDS = 2;
    bool resultOpen = false;  ///< the end report was answered "open"
    platform::TaskHandle updateTimerTask;
    bool isWinnerDeclare = false;
    platform::Text* winningAmountLabel = nullptr;         ///< configured; may be absent
    platform::GameObject* winningAmountLoader = nullptr;  ///< configured; may be absent
    /// Scene objects shown only once both roads are known to be equal (the countdowns).
    std::vector<platform::GameObject*> startAfterRoadCheck;

    /// `playerManagers` holds exactly two entries.
    bool IsJoinAllPlayers() const override { return playerManagers.size() == 2; }
    /// Exactly one active player of the room is master client.
    bool IsMasterClientSettled() const override;
    /// Both players have published the same road and the countdown may start.
    bool IsRoadChecked() const { return roadChecked; }
    /// The race was called off before its countdown.
    bool IsRaceCancelled() const { return raceCancelled; }

    void SetPlayer(int actorNumber, PlayerManager* manager);
    /// The local player's registered vehicle, or null.
    PlayerManager* LocalPlayerManager() const;
    /// Completes with true once exactly one player of the room is master client.
    platform::Task<bool> WaitForMasterClient();
    /// On the master client in a room: writes the winner into the room.
    void BroadCastWinner(int actorNumber);
    void StartRace();
    void UpdateRaceTimer();
    void DeclareRaceEnd(int winner, const std::string& endReason);
    void EndRace(int winner, const std::string& endReason, std::function<void()> onCallback = {});
    /// Sends one race-log entry, without waiting for the reply.
    void RaceLog(std::string_view activityName, std::string_view message);

    void OnConfirmedExitRaceButton() override;
    void OnPlayAgainButtonClicked(bool sendFromWinner) override;
    void OnAcceptPlayAgainRequestButtonClicked() override;
    void OnDenyPlayAgainRequestButtonClicked() override;
    void OnPlayAgainRequestReceived(bool sendFromWinner);
    void OnAccepted();
    void OnDeny();

    /// Publishes the local road's hash as the player's property (the race scene calls it once
    /// its first blocks stand).
    void PublishRoadHash(const std::string& hash);

    /// The recording of this race in the data folder; null before the scene starts.
    RaceRecorder* Recorder() const { return recorder.get(); }

    GameManager();
    ~GameManager() override;

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    platform::Task<void> SceneStart();
    platform::Task<void> DecideWinner();
    platform::Task<void> PollForWinner();
    platform::Task<void> NextTimerUpdate();
    platform::Task<void> BroadcastWhenMaster(int actorNumber);
    int ChooseWinner() const;
    void OnStartReply(std::string_view reply);
    void OnTimerReply(std::string_view reply);
    void OnEndReply(int winner, const std::string& endReason, std::string_view reply);
    void OnRoomPropertiesChanged(const platform::RoomProperties& changes);
    void OnPlayerPropertiesChanged();
    void OnPlayerLeft(const platform::RoomPlayer& player);
    void OnPlayerEntered(const platform::RoomPlayer& player);
    void OnGameTimerEnds();
    void CheckRoads();
    void CancelRace();
    void ShowAmountLoader(bool waiting);
    void Listen();
    std::string LocalNickname() const;

    RoomSubscriptions room;
    UI::ReplyGuard guard;  ///< replies that arrive after the scene has gone are dropped
    platform::SubscriptionId gameTimerListener = 0;
    std::unique_ptr<RaceRecorder> recorder;
    platform::TaskHandle sceneTask;
    platform::TaskHandle winnerTask;
    platform::TaskHandle pollTask;
    bool roadChecked = false;
    bool raceCancelled = false;
    bool hasQuit = false;  ///< the local player confirmed leaving the race
};

}  // namespace Korvane
