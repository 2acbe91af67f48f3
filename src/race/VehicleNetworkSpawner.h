#pragma once
// What the car and the bike race scenes' spawners share: the built-in networked templates come
// first, then those loaded from the asset packs by key; the index into that list is the vehicle
// type the player chose. The master client starts at the first spawn point, the other player at
// the second.
#include "platform/assets/ContentAsset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Task.h"
#include "platform/engine/Vector3.h"
#include "platform/prefabs/ComponentRegistry.h"

#include <map>
#include <string>
#include <vector>

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace Korvane {

class VehicleNetworkSpawner : public platform::Component {
public:
    /// The folder of the built-in networked templates.
    static constexpr const char* NETWORK_TEMPLATE_FOLDER = "vehicles/network/";

    std::vector<std::string> vehicles;              ///< asset keys of the pack templates
    std::vector<std::string> selectableVehicles;    ///< template names; built-in ones configured
    int selectedBehaviorIndex = 0;                  ///< stored only
    std::vector<platform::GameObject*> spawnPoint;  ///< [0] master client, [1] the other player

    /// Loads every key of `vehicles` in order into the template pool; a failure ends the task
    /// (and the templates after it are not loaded).
    platform::Task<void> LoadVehicleFromAssetBundle();
    /// The template of one key from the asset packs.
    platform::Task<platform::ContentAsset> LoadVehicles(std::string vehicleName);
    /// Stores the index and tells the result stage.
    void SelectVehicle(int index);
    void SelectBehavior(int index) { selectedBehaviorIndex = index; }
    /// The network name of the selected template; empty when the index is out of range.
    std::string SelectedTemplateName() const;
    void RestartScene();
    void Quit();

    /// Templates loaded from the packs, by their own name, for network instantiation.
    static const std::map<std::string, platform::ContentAsset>& TemplatePool() { return pool; }
    /// Makes the room's networked objects find pack templates by name (built-in ones by path).
    static void InstallTemplateSource();

    template <typename T>
    static void Fields(platform::FieldTable<T>& f) {
        f.Field("vehicles", &VehicleNetworkSpawner::vehicles)
            .Field("selectableVehicles", &VehicleNetworkSpawner::selectableVehicles)
            .Field("spawnPoint", &VehicleNetworkSpawner::spawnPoint);
    }

protected:
    /// Vehicle types below `builtIn` are built into data/; `kind` names the vehicle in messages.
    VehicleNetworkSpawner(int builtIn, const char* kind) : builtInTemplates(builtIn), kind(kind) {}

    /// The selected vehicle type, kept in the derived spawner's own field.
    virtual int Selected() const = 0;
    virtual void SetSelected(int index) = 0;
    /// This client's spawn point in the room (the master's is the first); null when none.
    const platform::Transform* OwnSpawnPoint() const;
    /// Instantiates the selected template over the network one unit above `position`; null,
    /// logged, when there is no room or no such template.
    platform::GameObject* InstantiateSelected(platform::Vector3 position,
                                              platform::Quaternion rotation);

private:
    int builtInTemplates;
    const char* kind;
    static inline std::map<std::string, platform::ContentAsset> pool;
};

}  // namespace Korvane
