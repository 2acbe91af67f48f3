#pragma once
// The controller of the bike race scene: as the car race scene's, for bikes. It loads the pack
// bike templates, builds the road of the race's theme from the room's seed and race mode,
// publishes that road's fingerprint, spawns the local bike at its role's spawn point, ranks both
// bikes by distance every frame, hides the recentre button while the local bike lies crashed,
// puts it back on the road, brakes both bikes for good once the race is over, and returns to the
// start scene when the room is left or the connection drops.
#include "core/EventSubscriptions.h"
#include "core/RaceType.h"
#include "core/ThemeType.h"
#include "network/RoomSubscriptions.h"
#include "platform/engine/Component.h"
#include "platform/engine/Task.h"
#include "race/RaceScene.h"
#include "race/RoadRecentre.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace Korvane {

namespace UI {
class GameplayScreen;
}
class BikeNetworkSpawner;
class BikeNetworkSync;
class BlockGenerator;
class RespawnTimer;
class ThemeLoader;

class BikeMultiplayer : public platform::Component, public RaceScene {
public:
    static inline int FINITE_TRACK_LENGTH = 20;  ///< road blocks of a fixed-distance race
    static inline int resetCounter = 0;          ///< counted recentrings since program start
    static constexpr int MAX_COUNTED_RESETS = 3;
    static constexpr double SPAWN_DELAY = 2;  ///< s between starting the road and spawning
    static constexpr const char* DISCONNECTED_MESSAGE =
        "Game disconnected, Please join another game";

    bool shouldStopTheBike = false;
    platform::GameObject* RiderStatus = nullptr;
    platform::GameObject* controlUI = nullptr;  ///< the on-screen riding controls
    UI::GameplayScreen* gameplayScreen = nullptr;
    platform::Text* GameTimerText = nullptr;
    platform::Text* Rank1PlayerName = nullptr;
    platform::Text* Rank2PlayerName = nullptr;
    platform::Image* Rank1ProgressSlider = nullptr;
    platform::Image* Rank2ProgressSlider = nullptr;
    std::vector<BikeNetworkSync*> networkPlayers;  ///< every bike of the scene, each frame
    uint32_t roadLayer;
    RaceType raceType = RaceType::TargetSet;
    int randomSeed = 0;
    BlockGenerator* inUseBlockGenerator = nullptr;
    ThemeLoader* themeLoader = nullptr;
    BikeNetworkSpawner* spawner = nullptr;  ///< configured; no bike is spawned without one
    RespawnTimer* respawnTimer = nullptr;   ///< configured: the recentre button's attempts

    BikeMultiplayer();

    platform::Task<void> SetThemeBlockGenerator(ThemeType theme);
    void SpawnPlayer();
    void SetUIMode(bool isTargetSet);
    void UpdatePlayerRank();
    void UpdatePlayerRanksWithProgress(const std::string& rank1PlayerName,
                                       const std::string& rank2PlayerName, float rank1Progress,
                                       float rank2Progress);
    void UpdatePlayerRanks(const std::string& rank1PlayerName, const std::string& rank2PlayerName);
    void RespawnToCenter() { RespawnToCenterWithCounter(true); }
    void RespawnToCenterWithCounter(bool changeCounter) override;
    void StopTheBike();
    void ShowPlayerStatusUI(bool show);
    void ShowControlUI(bool show);
    /// The local player's bike lies crashed.
    bool IsRespawnToCenterAvailable() const;
    void SetPlayerName(const std::string& name);
    void LeaveRoom();
    void ShowInfoPopUp(const std::string& information, std::vector<std::function<void()>> actions);

    void OnLeftRoom();
    void OnDisconnected();

    /// The start sequence has spawned the local bike (or given up).
    bool HasStarted() const { return started; }

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    platform::Task<void> SceneStart();
    void StartRoad(int raceMode);
    void PublishRoad();
    void OnCountdownStarted();
    void OnCountdownEnds();
    void OnRaceEnds();
    void HoldLocalBike(bool held);
    void UpdateResetButton();
    void DisableResetButton();

    RoadRecentre recentre;
    RoomSubscriptions room;
    EventSubscriptions raceEvents;  ///< the countdowns' and the race's events while enabled
    platform::TaskHandle startTask;
    platform::SubscriptionId resetClick = 0;
    bool started = false;
    bool raceReleased = false;
    bool resetDisabled = false;
};

}  // namespace Korvane
