/*
 * Puts the selected car into the networked race: it picks a pose, removes the car being replaced,
 * instantiates the new one and makes that the active vehicle for controls, camera and minimap. The
 * old car's pose has to be read before it is destroyed, because the new car takes it over.
 */
#include "race/CarNetworkSpawner.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/rooms/NetworkObjects.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/PlayerVehicles.h"
#include "platform/vehicles/VehicleFollowCamera.h"
#include "race/Minimap.h"

namespace Korvane {

platform::GameObject* CarNetworkSpawner::Spawn() {
    platform::Engine& own = engine();
    platform::CarController* active = platform::PlayerVehicles::ActivePlayerVehicle(own);
    platform::Vector3 position;
    platform::Quaternion rotation = platform::Quaternion::Identity();
    if (active) {
        position = active->transform().position();
        rotation = active->transform().rotation();
    }
    // The zero vector doubles as "no pose yet": without an active car, or with one exactly at the
    // origin, a spawn point is asked for instead.
    const platform::Transform* point = position == platform::Vector3{} ? OwnSpawnPoint() : nullptr;
    if (point) {
        const bool first = !spawnPoint.empty() && point == &spawnPoint[0]->transform();
        position = point->position() + platform::Vector3{0, 0, first ? 0.001f : 0.0f};
        rotation = point->rotation();
    }
    if (platform::NetworkObjects* objects = platform::NetworkObjects::Current(); objects && active)
        objects->Destroy(active->gameObject());
    // Keeps only the heading: zeroing x and z drops pitch and roll, so a tilted car is replaced by
    // an upright one. For example, y = w = 0.5 normalises to about 0.707 each, a 90 degree turn.
    const platform::Quaternion yaw =
        platform::Quaternion{0, rotation.y, 0, rotation.w}.Normalized();
    platform::GameObject* car = InstantiateSelected(position, yaw);
    auto* controller = car ? car->GetComponent<platform::CarController>() : nullptr;
    // A car without a controller is still returned, but it is not registered, enabled or followed.
    if (!controller) return car;
    platform::PlayerVehicles::RegisterPlayerVehicle(own, controller);
    controller->SetCanControl(true);
    if (auto* camera = platform::PlayerVehicles::PlayerCamera(own)) camera->SetTarget(*controller);
    Minimap::FollowInScene(*car);
    return car;
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::CarNetworkSpawner, CarNetworkSpawner,
                         Korvane::VehicleNetworkSpawner::Fields(f));
