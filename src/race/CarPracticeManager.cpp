/*
 * Keeps one locally spawned car for practice. ChooseVehicle or SelectVehicle sets the index, Spawn
 * uses it to replace the active car, and the two accessors answer from the newVehicle pointer that
 * Spawn leaves behind. The index therefore has to be set before Spawn runs.
 */
#include "race/CarPracticeManager.h"

#include "core/GameEnums.h"
#include "platform/engine/GameObject.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/PlayerVehicles.h"
#include "platform/vehicles/VehicleFollowCamera.h"

namespace Korvane {

void CarPracticeManager::ChooseVehicle() {
    selectedCarIndex = static_cast<int>(GameEnums::carType);
}

platform::GameObject* CarPracticeManager::Spawn() {
    platform::Engine& own = engine();
    // The old car goes through the engine's own Destroy, not through the network objects as in
    // CarNetworkSpawner.
    if (platform::CarController* active = platform::PlayerVehicles::ActivePlayerVehicle(own))
        platform::GameObject::Destroy(&active->gameObject());
    platform::GameObject* car = InstantiateAtSpawn(selectedCarIndex);
    // Overwritten even on failure, so after a failed spawn the accessors return null rather than
    // the car destroyed above.
    newVehicle = car ? car->GetComponent<platform::CarController>() : nullptr;
    if (!newVehicle) return car;
    platform::PlayerVehicles::RegisterPlayerVehicle(own, newVehicle);
    newVehicle->SetCanControl(true);
    if (auto* camera = platform::PlayerVehicles::PlayerCamera(own)) camera->SetTarget(*newVehicle);
    return car;
}

platform::GameObject* CarPracticeManager::Vehicle() const {
    return newVehicle ? &newVehicle->gameObject() : nullptr;
}

platform::Rigidbody* CarPracticeManager::VehicleBody() const {
    return newVehicle ? newVehicle->rigidbody() : nullptr;
}

}  // namespace Korvane

// selectedCarIndex and newVehicle are not registered as fields; both are filled in at run time.
KV_REGISTER_COMPONENT_AS(
    Korvane::CarPracticeManager, CarPracticeManager,
    f.Field("vehicles", &Korvane::CarPracticeManager::vehicles),
    f.Field("selectableVehicles", &Korvane::CarPracticeManager::selectableVehicles),
    f.Field("spawnPoint", &Korvane::CarPracticeManager::spawnPoint),
    f.Field("directionArrow", &Korvane::CarPracticeManager::directionArrow),
    f.Field("roadLayer", &Korvane::CarPracticeManager::roadLayer),
    f.Field("hiddenInPractice", &Korvane::CarPracticeManager::hiddenInPractice),
    f.Field("showLoadingScreen", &Korvane::CarPracticeManager::showLoadingScreen),
    f.Field("endlessRoad", &Korvane::CarPracticeManager::endlessRoad));
