/*
 * Tips a tree over once the local vehicle is near. While enabled it is ticked by the manager that
 * ProximityScenery registers it with; the first tick that finds the vehicle in range starts a
 * tween, and the started flag keeps later ticks from starting another.
 */
#include "track/DynamicTree.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Tween.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "track/ProximityScenery.h"

namespace Korvane {

void DynamicTree::OnEnable() {
    ProximityScenery::StartTicking(this);
}

void DynamicTree::OnDisable() {
    ProximityScenery::StopTicking(this);
    // The tween's callback writes to this tree's transform, so it is stopped along with the
    // ticking. The angle stays where it was: a tree stopped at 40 degrees and enabled again falls
    // from 40.
    platform::Tween::Cancel(*this, rotationDescr);
    started = false;
}

void DynamicTree::Tick() {
    const bool near = ProximityScenery::VehicleNear(currentVehicle, *this, playerDistance);
    if (started || !near) return;
    started = true;
    // Taken once at the start, so x and y keep their values while only z moves towards
    // finalRotation.
    const platform::Vector3 from = transform().localEulerAngles();
    platform::Tween::Options<float> options;
    options.easing = &platform::Tween::EaseInOutBounce;
    rotationDescr = platform::Tween::To<float>(
        *this, from.z, finalRotation, spanTime,
        [this, from](const float& z) {
            transform().SetLocalEulerAngles({from.x, from.y, z});
        },
        options);
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::DynamicTree, DynamicTree,
                         f.Field("playerDistance", &Korvane::DynamicTree::playerDistance),
                         f.Field("spanTime", &Korvane::DynamicTree::spanTime),
                         f.Field("finalRotation", &Korvane::DynamicTree::finalRotation));
