/*
 * Tests how close the local vehicle is along z, keeping the vehicle found in the caller's pointer
 * so that the search is repeated only while that pointer names no existing object.
 */
#include "track/ProximityScenery.h"

#include "track/LocalVehicle.h"

#include <cmath>

namespace Korvane::ProximityScenery {

bool VehicleNear(platform::GameObject*& vehicle, const platform::Component& scenery,
                 float distance) {
    if (!platform::GameObject::Exists(vehicle)) vehicle = LocalVehicle::Find();
    if (!vehicle) return false;
    const float gap =
        vehicle->transform().position().z - scenery.gameObject().transform().position().z;
    // Counts on both sides, with the limit itself outside: at distance 20 a gap of -15 is near, a
    // gap of 20 is not.
    return std::abs(gap) < distance;
}

}  // namespace Korvane::ProximityScenery
