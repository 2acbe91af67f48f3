/*
 * Moves a tumbleweed to its end point once the local vehicle is near. Enabling registers it for
 * ticks, the first tick in range starts the tween, and disabling cancels both and clears started,
 * so it can roll again after the next enable.
 */
#include "track/DynamicTumbleWeed.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Tween.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "track/ProximityScenery.h"

namespace Korvane {

void DynamicTumbleWeed::OnEnable() {
    ProximityScenery::StartTicking(this);
}

void DynamicTumbleWeed::OnDisable() {
    ProximityScenery::StopTicking(this);
    platform::Tween::Cancel(*this, rotationDescr);
    started = false;
}

void DynamicTumbleWeed::Tick() {
    const bool near = ProximityScenery::VehicleNear(currentVehicle, *this, playerDistance);
    if (started || !near) return;
    started = true;
    // The path runs in the parent's space from wherever the weed is now: from local x -8 to a
    // finalPosition x of 8 it covers 16 units in spanTime.
    rotationDescr = platform::Tween::To<platform::Vector3>(
        *this, transform().localPosition, finalPosition, spanTime,
        [this](const platform::Vector3& at) { transform().localPosition = at; });
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::DynamicTumbleWeed, DynamicTumbleWeed,
                         f.Field("playerDistance", &Korvane::DynamicTumbleWeed::playerDistance),
                         f.Field("spanTime", &Korvane::DynamicTumbleWeed::spanTime),
                         f.Field("finalPosition", &Korvane::DynamicTumbleWeed::finalPosition));
