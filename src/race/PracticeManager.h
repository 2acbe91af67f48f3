#pragma once
// What the car and the bike practice share: a single-player run on a 10-block road of the
// chosen theme from a locally drawn seed, with no room, no opponent, no race record and no
// money. The start loads the pack templates, builds the road, spawns the player's vehicle
// locally at the spawn point and hides the loading screen; the exit goes to the start scene and
// the recentre puts the vehicle back on the road (neither counted nor limited).
#include "core/ThemeType.h"
#include "platform/assets/ContentAsset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Task.h"
#include "platform/prefabs/PrefabRef.h"
#include "race/RaceControls.h"
#include "race/RaceScene.h"
#include "race/RoadRecentre.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class Button;
class GameObject;
class Prefab;
class Rigidbody;
}  // namespace platform

namespace Korvane {

class BlockGenerator;
class ThemeLoader;

class PracticeManager : public platform::Component, public RaceControls, public RaceScene {
public:
    static constexpr int PRACTICE_BLOCKS = 10;
    static constexpr int SEED_COUNT = 1000;  ///< seeds 0 to 999
    static constexpr double STEP_WAIT = 1;   ///< s before and after the spawn

    std::vector<std::string> vehicles;  ///< asset keys of pack templates, appended in order
    std::vector<platform::PrefabRef> selectableVehicles;  ///< the configured (built-in) ones
    /// Put on the spawned vehicle: the driving templates are shared with the platform's own
    /// vehicle tests, which know no game component.
    platform::PrefabRef directionArrow;
    int selectedBehaviorIndex = 0;  ///< stored only
    platform::GameObject* spawnPoint = nullptr;
    uint32_t roadLayer;
    BlockGenerator* inUseBlockGenerator = nullptr;
    ThemeLoader* themeLoader = nullptr;
    /// Objects of the in-race screen that mean nothing alone (the rank panel, the attempts).
    std::vector<platform::GameObject*> hiddenInPractice;
    int randomSeed = -1;  ///< the seed of this run's road, once drawn
    /// The practice scenes cover their start with the loading screen; a drive under the
    /// matchmaking screen leaves that overlay to the matchmaking.
    bool showLoadingScreen = true;
    /// An endless road instead of the 10 blocks to the finishing line: a drive while waiting
    /// has no line to reach and may outlast ten blocks.
    bool endlessRoad = false;

    PracticeManager();

    platform::Task<void> SetThemeBlockGenerator(ThemeType theme);
    platform::Task<platform::ContentAsset> LoadVehicles(std::string vehicleName);
    virtual void SelectVehicle(int index) = 0;
    void SelectBehavior(int index) { selectedBehaviorIndex = index; }
    virtual platform::GameObject* Spawn() = 0;
    void OnExitButton();
    void RespawnToCenter();
    /// Templates by vehicle type: the configured ones, then the loaded ones; null past the end.
    const platform::Prefab* TemplateAt(int index) const;
    /// The start sequence spawned the vehicle.
    bool HasStarted() const { return started; }
    /// The spawned vehicle's object (null before the spawn).
    platform::GameObject* SpawnedVehicle() const { return Vehicle(); }
    /// Ends the run inside a scene that goes on: the start stops, and the vehicle, the road and
    /// its generator are destroyed (a scene change would take them with it).
    void Dismantle();

    void OnConfirmedExitRaceButton() override { OnExitButton(); }
    void OnPlayAgainButtonClicked(bool sendFromWinner) override;
    void OnAcceptPlayAgainRequestButtonClicked() override {}
    void OnDenyPlayAgainRequestButtonClicked() override {}
    void RespawnToCenterWithCounter(bool) override { RespawnToCenter(); }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

protected:
    /// Step 2 of the start: the vehicle type from the lobby's choice.
    virtual void ChooseVehicle() = 0;
    /// The spawned vehicle's object and body (null before the spawn).
    virtual platform::GameObject* Vehicle() const = 0;
    virtual platform::Rigidbody* VehicleBody() const = 0;
    /// A local copy of the template of `index` at the spawn point, one above it, turned only
    /// by its yaw, carrying PracticeMode; null when there is no such template.
    platform::GameObject* InstantiateAtSpawn(int index);

private:
    platform::Task<void> PracticeStart();

    RoadRecentre recentre;
    std::vector<platform::ContentAsset> loaded;
    platform::TaskHandle startTask;
    platform::Button* resetButton = nullptr;
    platform::SubscriptionId resetClick = 0;
    bool started = false;
};

}  // namespace Korvane
