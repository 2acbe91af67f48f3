/*
 * Loads the showroom vehicles one by one and gives each to the VisualizationController on the same
 * object. OnEnable starts the task and OnDisable stops it. VisulizerLoader waits for LoadAsset and
 * then for a frame before it hands an object over, so entries arrive in the order of
 * visulizerAssets.
 */
#include "content/showroom/VehicleVisulizerLoader.h"

#include "content/ContentLoader.h"
#include "content/showroom/VisualizationController.h"
#include "platform/engine/Awaitables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"

#include <stdexcept>

namespace Korvane {

VisualizationController* VehicleVisulizerLoader::Controller() const {
    return gameObject().GetComponent<VisualizationController>();
}

void VehicleVisulizerLoader::OnEnable() {
    // An earlier run is stopped first so that two runs do not overlap.
    StopTask(loading);
    loading = StartTask(VisulizerLoader());
}

void VehicleVisulizerLoader::OnDisable() {
    StopTask(loading);
}

platform::Task<void> VehicleVisulizerLoader::VisulizerLoader() {
    for (const std::string& key : visulizerAssets) {
        const platform::Outcome<platform::GameObject*> loaded = co_await LoadAsset(key);
        if (!loaded) {
            platform::Log::Error("Showroom vehicle {} not loaded: {}", key, loaded.Error());
            // The first failure ends the run: if the second of three keys fails, the first vehicle
            // stays and the third is not tried.
            co_return;
        }
        platform::GameObject* object = loaded.Value();
        co_await platform::NextFrame{};
        // Looked up after the wait; without a controller nothing would take the object, so it is
        // destroyed.
        if (VisualizationController* controller = Controller())
            controller->AddVisulizer(object);
        else
            platform::GameObject::Destroy(object);
    }
}

platform::Task<platform::GameObject*> VehicleVisulizerLoader::LoadAsset(std::string assetName) {
    const platform::Outcome<platform::GameObject*> placed =
        co_await ContentLoader::InstantiateByKey(std::move(assetName));
    // The throw reaches VisulizerLoader as a failed outcome.
    if (!placed) throw std::runtime_error(placed.Error());
    platform::GameObject* object = placed.Value();
    object->transform().SetPosition({0, OUT_OF_VIEW_HEIGHT, 0});
    co_return object;
}

void VehicleVisulizerLoader::UnloadVisulizer() {
    if (VisualizationController* controller = Controller()) controller->DeleteVisulizer();
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::VehicleVisulizerLoader, VehicleVisulizerLoader,
                         f.Field("visulizerAssets",
                                 &Korvane::VehicleVisulizerLoader::visulizerAssets));
