#pragma once
// The result stage: the local player's vehicle on a winner's or a loser's podium, far from the
// road, shown behind the result screen. The stages and the display vehicles are templates
// (built in or from the asset packs); it keeps at most one display vehicle.
#include "platform/assets/ContentAsset.h"
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Task.h"
#include "platform/engine/Vector3.h"
#include "platform/prefabs/PrefabRef.h"

#include <string>
#include <vector>

namespace platform {
class GameObject;
class Prefab;
class Transform;
}  // namespace platform

namespace Korvane {

class ResultAnimHandler : public platform::Component {
public:
    static constexpr const char* LOADING_MESSAGE = "Loading...";
    /// Where a stage stands: far from the road and from every vehicle on it.
    static constexpr platform::Vector3 STAGE_POSITION{-500, 0, 0};

    /// The handler of the scene built last, while it lives; null when the scene has none.
    static inline ResultAnimHandler* Instance = nullptr;

    std::string winnerAnim = "WinnerAnim";  ///< asset key of the winner stage
    std::string loserAnim = "LoserAnim";
    platform::GameObject* winnerAnimBlock = nullptr;
    platform::GameObject* loserAnimBlock = nullptr;
    platform::Transform* winnerAnimBlockVehiclePos = nullptr;  ///< first child of the stage root
    platform::Transform* loserAnimBlockVehiclePos = nullptr;
    /// Display templates by car or bike type: the configured ones, then those loaded from
    /// carVehicles / bikeVehicles in key order.
    std::vector<platform::PrefabRef> cars;
    std::vector<platform::PrefabRef> bikes;
    std::vector<std::string> carVehicles;
    std::vector<std::string> bikeVehicles;
    int selectedIndex = 0;  ///< the local player's vehicle type
    platform::Color SelectedColor = platform::Color::White();
    bool isWin = false;
    platform::GameObject* onlineSpawnedVehicle = nullptr;

    platform::Task<void> LoadCarsFromAssetBundle();
    platform::Task<void> LoadBikesFromAssetBundle();
    /// The template of the key from the asset packs.
    platform::Task<platform::ContentAsset> LoadVehicles(std::string vehicleName);
    void SelectVehicle(int index) { selectedIndex = index; }
    void SetVehicleColor(platform::Color color) { SelectedColor = color; }
    platform::Task<void> ShowWinnerAnim();
    platform::Task<void> ShowLoserAnim();
    platform::Task<void> SpawnAnim(std::string animName);
    void PlaceVehicle(platform::Transform* carPlace);
    /// Starts ShowWinnerAnim or ShowLoserAnim on this handler (a result screen that opens).
    void ShowResultStage(bool win);

    /// The display template of that type: configured first, then loaded; null when none.
    const platform::Prefab* CarTemplate(int index) const;
    const platform::Prefab* BikeTemplate(int index) const;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    platform::Task<void> LoadAll();
    platform::Task<void> ShowStage(bool win);
    void PlaceOnlineVehicle(const platform::Prefab* display, platform::Transform& carPlace);
    static const platform::Prefab* TemplateAt(const std::vector<platform::PrefabRef>& configured,
                                              const std::vector<platform::ContentAsset>& loaded,
                                              int index);

    std::vector<platform::ContentAsset> loadedCars;
    std::vector<platform::ContentAsset> loadedBikes;
    platform::TaskHandle loading;
    bool loadFinished = false;  ///< the scene-start loading ended, loaded or not
    platform::TaskHandle stage;
};

}  // namespace Korvane
