#pragma once
// Spawns the local player's bike in the bike race scene: the built-in networked bike templates
// come first, then those loaded from the asset packs by key; the index into that list is the
// bike type the player chose. The master client starts at the first spawn point, the other
// player at the second, each with the point's full orientation.
#include "platform/assets/ContentAsset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Task.h"

#include <map>
#include <string>
#include <vector>

namespace platform {
class GameObject;
}

namespace Korvane {

class BikeNetworkSpawner : public platform::Component {
public:
    /// Bike types below this are built into data/ (instantiated by folder path and name).
    static constexpr int BUILT_IN_TEMPLATES = 2;
    static constexpr const char* NETWORK_TEMPLATE_FOLDER = "vehicles/network/";

    std::vector<std::string> vehicles;            ///< asset keys of the pack templates
    std::vector<std::string> selectableVehicles;  ///< template names; built-in ones configured
    int selectedBikeIndex = 0;
    int selectedBehaviorIndex = 0;                  ///< stored only
    std::vector<platform::GameObject*> spawnPoint;  ///< [0] master client, [1] the other player

    /// Loads every key of `vehicles` in order into the template pool; a failure ends the task
    /// (and the templates after it are not loaded).
    platform::Task<void> LoadVehicleFromAssetBundle();
    platform::Task<platform::ContentAsset> LoadVehicles(std::string vehicleName);
    /// Stores the index and tells the result stage.
    void SelectVehicle(int index);
    void SelectBehavior(int index) { selectedBehaviorIndex = index; }
    /// The network name of the selected template; empty when the index is out of range.
    std::string SelectedTemplateName() const;
    /// Instantiates the selected bike over the network; null when it could not be.
    platform::GameObject* Spawn();
    void RestartScene();
    void Quit();

    /// Makes the room's networked objects find pack bikes by name (built-in ones by path).
    static void InstallTemplateSource();

private:
    static inline std::map<std::string, platform::ContentAsset> pool;
};

}  // namespace Korvane
