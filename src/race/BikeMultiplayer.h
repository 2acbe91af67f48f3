#pragma once
// The controller of the bike race scene: as the car race scene's, for bikes. It loads the pack
// bike templates, builds the road of the race's theme from the room's seed and race mode,
// publishes that road's fingerprint, spawns the local bike at its role's spawn point, ranks both
// bikes by distance every frame, hides the recentre button while the local bike lies crashed,
// puts it back on the road, brakes both bikes for good once the race is over, and returns to the
// start scene when the room is left or the connection drops.
#include "race/MultiplayerRaceScene.h"
#include "race/RoadRecentre.h"

#include <vector>

namespace platform {
class GameObject;
}

namespace Korvane {

class BikeNetworkSpawner;
class BikeNetworkSync;
class RespawnTimer;

class BikeMultiplayer : public MultiplayerRaceScene {
public:
    static inline int FINITE_TRACK_LENGTH = 20;  ///< road blocks of a fixed-distance race
    static inline int resetCounter = 0;          ///< counted recentrings since program start
    static constexpr double SPAWN_DELAY = 2;     ///< s between starting the road and spawning

    bool shouldStopTheBike = false;
    platform::GameObject* controlUI = nullptr;  ///< the on-screen riding controls
    UI::GameplayScreen* gameplayScreen = nullptr;
    std::vector<BikeNetworkSync*> networkPlayers;  ///< every bike of the scene, each frame
    BikeNetworkSpawner* spawner = nullptr;         ///< configured; no bike is spawned without one
    RespawnTimer* respawnTimer = nullptr;          ///< configured: the recentre button's attempts

    BikeMultiplayer();

    void StopTheBike();
    void ShowControlUI(bool show);
    /// The local player's bike lies crashed.
    bool IsRespawnToCenterAvailable() const;

    void OnStart() override;
    void OnUpdate() override;

private:
    VehicleNetworkSpawner* Spawner() const override;
    UI::GameplayScreen* Screen() const override { return gameplayScreen; }
    int RoadMode(const platform::Room* room) const override;
    void SpawnSelected() override;
    RankOrder RankVehicles() override;
    void PlaceLocalOnRoad() override;
    void ShowVehicleUI(bool show) override { ShowControlUI(show); }
    void HoldLocalVehicle(bool held) override;
    bool RaceOver() const override { return shouldStopTheBike; }
    void ShowResetButton(platform::Button& button) override;
    void OnRaceEnds() override;

    RoadRecentre recentre;
};

}  // namespace Korvane
