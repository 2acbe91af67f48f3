#pragma once
// What the car and the bike race scenes' controllers share: the start sequence (the pack
// templates, the road of the race's theme from the room's seed, its published fingerprint, the
// local vehicle at its role's spawn point), the rank panel, the counted recentres and the reset
// button, the countdown's release of the local vehicle, and the way back to the start scene
// when the room is left or the connection drops. Each scene says how its vehicles are found,
// held, stopped and put back on the road, and keeps its own track length and recentre count.
#include "core/EventSubscriptions.h"
#include "core/RaceType.h"
#include "core/ThemeType.h"
#include "network/RoomSubscriptions.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Task.h"
#include "platform/prefabs/FieldTable.h"
#include "race/RaceScene.h"
#include "race/RankOrder.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Button;
class GameObject;
class Image;
class Room;
class RoomClient;
class Text;
}  // namespace platform

namespace Korvane {

namespace UI {
class GameplayScreen;
}
class BlockGenerator;
class ThemeLoader;
class VehicleNetworkSpawner;

class MultiplayerRaceScene : public platform::Component, public RaceScene {
public:
    static constexpr int MAX_COUNTED_RESETS = 3;
    static constexpr const char* DISCONNECTED_MESSAGE =
        "Game disconnected, Please join another game";

    platform::GameObject* RiderStatus = nullptr;
    platform::Text* GameTimerText = nullptr;
    platform::Text* Rank1PlayerName = nullptr;
    platform::Text* Rank2PlayerName = nullptr;
    platform::Image* Rank1ProgressSlider = nullptr;
    platform::Image* Rank2ProgressSlider = nullptr;
    uint32_t roadLayer;  ///< what counts as road surface
    RaceType raceType = RaceType::TargetSet;
    int randomSeed = 0;
    BlockGenerator* inUseBlockGenerator = nullptr;
    ThemeLoader* themeLoader = nullptr;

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
    void ShowPlayerStatusUI(bool show);
    void SetPlayerName(const std::string& name);
    void LeaveRoom();
    void ShowInfoPopUp(const std::string& information, std::vector<std::function<void()>> actions);

    void OnLeftRoom();
    void OnDisconnected();

    /// The start sequence has spawned the local vehicle (or given up).
    bool HasStarted() const { return started; }

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// The fields both scene files set, for the derived registrations.
    template <typename T>
    static void Fields(platform::FieldTable<T>& f) {
        f.Field("RiderStatus", &MultiplayerRaceScene::RiderStatus)
            .Field("GameTimerText", &MultiplayerRaceScene::GameTimerText)
            .Field("Rank1PlayerName", &MultiplayerRaceScene::Rank1PlayerName)
            .Field("Rank2PlayerName", &MultiplayerRaceScene::Rank2PlayerName)
            .Field("Rank1ProgressSlider", &MultiplayerRaceScene::Rank1ProgressSlider)
            .Field("Rank2ProgressSlider", &MultiplayerRaceScene::Rank2ProgressSlider)
            .Field("roadLayer", &MultiplayerRaceScene::roadLayer)
            .Field("randomSeed", &MultiplayerRaceScene::randomSeed);
    }

protected:
    /// What one scene class is: its name in log lines, its own process-wide track length and
    /// recentre count, and the vehicle its players ride.
    struct Traits {
        const char* name;
        int& trackLength;
        int& resetCounter;
        double spawnDelay;  ///< s between starting the road and spawning
        int vehicleType;    ///< the value of the vehicle-type player property it spawns for
        std::string_view modelProperty;  ///< the player property that picks the template
        const char* leaveLog;
    };

    explicit MultiplayerRaceScene(const Traits& traits);

    /// The scene's configured spawner; null: no vehicle.
    virtual VehicleNetworkSpawner* Spawner() const = 0;
    /// The in-race screen (its reset button, the parent of the popups); null when absent.
    virtual UI::GameplayScreen* Screen() const = 0;
    /// The road mode of this race: 0 a fixed distance, 1 endless, anything else no road.
    virtual int RoadMode(const platform::Room* room) const = 0;
    /// Spawns the vehicle the spawner has selected, held as the race state wants.
    virtual void SpawnSelected() = 0;
    /// Refreshes the scene's list of vehicles and ranks them.
    virtual RankOrder RankVehicles() = 0;
    /// Puts the local player's vehicle back on the road.
    virtual void PlaceLocalOnRoad() = 0;
    /// The vehicle's own controls or instruments on the screen.
    virtual void ShowVehicleUI(bool show) = 0;
    virtual void HoldLocalVehicle(bool held) = 0;
    /// Whether the race has ended for this scene, so the countdown's end releases nothing.
    virtual bool RaceOver() const = 0;
    /// Shows or hides the reset button each frame; by default it is left as it is.
    virtual void ShowResetButton(platform::Button&) {}
    /// Adds the scene's own listeners to the room client it attached to.
    virtual void ListenToRoom(platform::RoomClient&, RoomSubscriptions&) {}

    virtual void OnCountdownEnds();
    virtual void OnRaceEnds() = 0;

    /// The ranking and the reset button, every frame after the scene's stop check.
    void UpdateRaceFrame();
    /// Starts the road of `raceMode` (0 a fixed distance, 1 endless) from `randomSeed`.
    void StartRoad(int raceMode);
    /// The countdown has ended in this scene: the vehicle may go.
    bool RaceReleased() const { return raceReleased; }

private:
    platform::Task<void> SceneStart();
    void PublishRoad();
    void OnCountdownStarted();
    void BindResetButton();
    void DisableResetButton();

    Traits traits;
    RoomSubscriptions room;
    EventSubscriptions raceEvents;  ///< the countdowns' and the race's events while enabled
    platform::TaskHandle startTask;
    platform::SubscriptionId resetClick = 0;
    bool started = false;
    bool raceReleased = false;
    bool resetDisabled = false;  ///< the counted recentres reached their limit in this scene
};

}  // namespace Korvane
