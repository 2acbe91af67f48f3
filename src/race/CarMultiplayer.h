#pragma once
// The controller of the car race scene: loads the pack car templates, builds the road of the
// race's theme from the room's seed, publishes that road's fingerprint, spawns the local car at
// its role's spawn point, ranks both cars by distance every frame, puts a stranded car back on
// the road, and returns to the start scene when the room is left or the connection drops. The
// race itself (start, winner, end) belongs to GameManager and the countdowns; this scene reacts.
// The road of the race's mode comes from the local choice, and the seed event may restart it.
#include "race/MultiplayerRaceScene.h"

#include <cstdint>
#include <vector>

namespace Korvane {

class CarNetworkSpawner;
class RaceCar;

class CarMultiplayer : public MultiplayerRaceScene {
public:
    static inline int FINITE_TRACK_LENGTH = 20;  ///< road blocks of a fixed-distance race
    static inline int resetCounter = 0;          ///< counted recentrings since program start
    static constexpr uint8_t SEND_RANDOM_SEED = 114;
    static constexpr double SPAWN_DELAY = 3;  ///< s between starting the road and spawning

    bool shouldStopTheCar = false;
    std::vector<RaceCar*> networkPlayers;  ///< every car of the scene, refreshed each frame
    CarNetworkSpawner* spawner = nullptr;  ///< configured; no car is spawned without one

    CarMultiplayer();

    void StopTheCar();
    void SendRandomSeedForBlockGeneration(int seed);

    void OnEvent(uint8_t code);

    void OnUpdate() override;

private:
    VehicleNetworkSpawner* Spawner() const override;
    UI::GameplayScreen* Screen() const override;
    int RoadMode(const platform::Room* room) const override;
    void SpawnSelected() override;
    RankOrder RankVehicles() override;
    void PlaceLocalOnRoad() override;
    void ShowVehicleUI(bool show) override;
    void HoldLocalVehicle(bool held) override;
    bool RaceOver() const override;
    void ListenToRoom(platform::RoomClient& client, RoomSubscriptions& room) override;
    void OnCountdownEnds() override;
    void OnRaceEnds() override;

    void PlaceOnRoad(RaceCar& car);
};

}  // namespace Korvane
