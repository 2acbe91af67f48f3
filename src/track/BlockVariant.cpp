/*
 * Looks up the box collider on its own object at each call and clears its trigger flag to make it
 * solid.
 */
#include "track/BlockVariant.h"

#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefabs/ComponentRegistry.h"

namespace Korvane {

void BlockVariant::EnableRoadBlockingCollider() {
    platform::BoxCollider* box = RoadBlockingCollider();
    if (!box) {
        platform::Log::Error("{}: block variant has no road-blocking box", gameObject().name);
        return;
    }
    // Repeating this changes nothing; the generator may call it on the same block after several
    // placements.
    box->isTrigger = false;
}

platform::BoxCollider* BlockVariant::RoadBlockingCollider() const {
    return GetComponent<platform::BoxCollider>();
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::BlockVariant, BlockVariant);
