/*
 * Picks the local player's vehicle among the tagged objects. Practice takes a tagged object
 * without asking who controls it; otherwise the first one that passes IsUnderLocalControl wins.
 */
#include "track/LocalVehicle.h"

#include "core/GameEnums.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/PlayerVehicles.h"

namespace Korvane {

bool LocalVehicle::IsUnderLocalControl(const platform::GameObject& vehicle) {
    // The car test comes first and settles the answer, so an object with both controllers is
    // judged as a car.
    if (auto* car = vehicle.GetComponent<platform::CarController>())
        return platform::PlayerVehicles::ActivePlayerVehicle(vehicle.engine()) == car;
    if (auto* bike = vehicle.GetComponent<platform::BikeController>())
        return !bike->externalControl;
    // A tagged object with neither controller does not count as a vehicle under local control.
    return false;
}

platform::GameObject* LocalVehicle::Find() {
    if (GameEnums::raceItem == RaceItem::Practice)
        return platform::GameObject::FindWithTag(VEHICLE_TAG);
    for (platform::GameObject* vehicle : platform::GameObject::FindGameObjectsWithTag(VEHICLE_TAG))
        if (IsUnderLocalControl(*vehicle)) return vehicle;
    return nullptr;
}

}  // namespace Korvane
