/*
 * Places the selected bike at the local role's spawn point and hands its controller to the bike
 * camera, so that the view follows it from the start.
 */
#include "race/BikeNetworkSpawner.h"

#include "platform/engine/GameObject.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/BikeFollowCamera.h"
#include "platform/vehicles/PlayerVehicles.h"

namespace Korvane {

platform::GameObject* BikeNetworkSpawner::Spawn() {
    platform::Vector3 position;
    platform::Quaternion rotation = platform::Quaternion::Identity();
    // Without a spawn point of its own, the bike gets the default position and no rotation.
    if (const platform::Transform* point = OwnSpawnPoint()) {
        position = point->position();
        rotation = point->rotation();
    }
    platform::GameObject* bike = InstantiateSelected(position, rotation);
    auto* controller = bike ? bike->GetComponent<platform::BikeController>() : nullptr;
    // A bike without a controller is still returned, only without a camera; a failed instantiation
    // returns null here.
    if (!controller) return bike;
    if (auto* camera = platform::PlayerVehicles::BikeCamera(engine()))
        camera->SetPlayer(controller);
    return bike;
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::BikeNetworkSpawner, BikeNetworkSpawner,
                         Korvane::VehicleNetworkSpawner::Fields(f));
