#pragma once
// The controller of the car race scene: loads the pack car templates, builds the road of the
// race's theme from the room's seed, publishes that road's fingerprint, spawns the local car at
// its role's spawn point, ranks both cars by distance every frame, puts a stranded car back on
// the road, and returns to the start scene when the room is left or the connection drops. The
// race itself (start, winner, end) belongs to GameManager and the countdowns; this scene reacts.
#include "core/EventSubscriptions.h"
#include "core/RaceType.h"
#include "core/ThemeType.h"
#include "network/RoomSubscriptions.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Task.h"
#include "race/RaceScene.h"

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

class BlockGenerator;
class CarNetworkSpawner;
class RaceCar;
class ThemeLoader;

class CarMultiplayer : public platform::Component, public RaceScene {
public:
    static inline int FINITE_TRACK_LENGTH = 20;  ///< road blocks of a fixed-distance race
    static inline int resetCounter = 0;          ///< counted recentrings since program start
    static constexpr uint8_t SEND_RANDOM_SEED = 114;
    static constexpr int MAX_COUNTED_RESETS = 3;
    static constexpr double SPAWN_DELAY = 3;  ///< s between starting the road and spawning
    static constexpr const char* DISCONNECTED_MESSAGE =
        "Game disconnected, Please join another game";

    bool shouldStopTheCar = false;
    platform::GameObject* RiderStatus = nullptr;
    platform::Text* GameTimerText = nullptr;
    platform::Text* Rank1PlayerName = nullptr;
    platform::Text* Rank2PlayerName = nullptr;
    platform::Image* Rank1ProgressSlider = nullptr;
    platform::Image* Rank2ProgressSlider = nullptr;
    std::vector<RaceCar*> networkPlayers;  ///< every car of the scene, refreshed each frame
    uint32_t roadLayer;                    ///< what counts as road surface
    RaceType raceType = RaceType::TargetSet;
    int randomSeed = 0;
    BlockGenerator* inUseBlockGenerator = nullptr;
    ThemeLoader* themeLoader = nullptr;
    CarNetworkSpawner* spawner = nullptr;  ///< configured; no car is spawned without one

    CarMultiplayer();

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
    void StopTheCar();
    void ShowPlayerStatusUI(bool show);
    void SetPlayerName(const std::string& name);
    void SendRandomSeedForBlockGeneration(int seed);
    void LeaveRoom();
    void ShowInfoPopUp(const std::string& information, std::vector<std::function<void()>> actions);

    void OnEvent(uint8_t code);
    void OnLeftRoom();
    void OnDisconnected();

    /// The start sequence has spawned the local car (or given up).
    bool HasStarted() const { return started; }

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    platform::Task<void> SceneStart();
    void StartRoad(RaceType type);
    void PublishRoad();
    void OnCountdownStarted();
    void OnCountdownEnds();
    void OnRaceEnds();
    void HoldLocalCar(bool held);
    void BindResetButton();
    void PlaceOnRoad(RaceCar& car);
    void DisableResetButton();

    RoomSubscriptions room;
    EventSubscriptions raceEvents;  ///< the countdowns' and the race's events while enabled
    platform::TaskHandle startTask;
    platform::SubscriptionId resetClick = 0;
    bool started = false;
    bool raceReleased = false;
    bool resetDisabled = false;  ///< the counted recentres reached their limit in this scene
};

}  // namespace Korvane
