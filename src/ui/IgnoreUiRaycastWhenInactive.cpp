/*
 * Accepts a pointer hit by the object's activity alone; the hit position is ignored.
 */
#include "ui/IgnoreUiRaycastWhenInactive.h"

#include "platform/engine/GameObject.h"
#include "platform/prefabs/ComponentRegistry.h"

bool IgnoreUiRaycastWhenInactive::IsRaycastLocationValid(platform::Vector2) const {
    return gameObject().ActiveInHierarchy();
}

KV_REGISTER_COMPONENT(IgnoreUiRaycastWhenInactive);
