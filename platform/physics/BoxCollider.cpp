/*
 * Describes a box to the physics world from its full edge lengths and centre offset, unscaled, and
 * registers the component so that its three fields can be set by name.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/prefabs/ComponentRegistry.h"

namespace platform {

ColliderShape BoxCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.center = center;
    shape.size = size;
    return shape;
}

}  // namespace platform

KV_REGISTER_COMPONENT_AS(platform::BoxCollider, BoxCollider,
                         f.Field("isTrigger", &platform::BoxCollider::isTrigger),
                         f.Field("size", &platform::BoxCollider::size),
                         f.Field("center", &platform::BoxCollider::center));
