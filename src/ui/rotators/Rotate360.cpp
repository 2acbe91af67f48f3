/*
 * Joins the shared tick manager while enabled and turns the object a little on each tick.
 */
#include "ui/rotators/Rotate360.h"

#include "core/CommanTickManager/ProcessingUpdate.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/prefabs/ComponentRegistry.h"

namespace Korvane {

void Rotate360::OnEnable() {
    if (auto* manager = CommanTickManager::ProcessingUpdate::Instance()) {
        manager->Add(this);
        // Set only after Add, so OnDisable does not remove an object that found no manager when it
        // was enabled.
        registered = true;
    }
}

void Rotate360::OnDisable() {
    // The manager may already be gone when the scene is torn down.
    if (auto* manager = CommanTickManager::ProcessingUpdate::Instance(); manager && registered)
        manager->Remove(this);
    registered = false;
}

void Rotate360::Tick() {
    // Scaled by frame time: at 90 degrees per second a frame of 0.02 s turns 1.8 degrees.
    transform().Rotate(platform::Vector3::Up() * (rotationSpeed * platform::Time::DeltaTime()));
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::Rotate360, Rotate360,
                         f.Field("rotationSpeed", &Korvane::Rotate360::rotationSpeed));
