#pragma once
// Base of the shapes a physics world knows. A collider in the subtree of an enabled Rigidbody
// moves with that body: solid boxes become part of its shape, triggers and meshes follow it.
// Any other collider is static and follows its own Transform. Which Rigidbody a collider
// belongs to is settled when either of them is enabled.
#include "platform/engine/Component.h"
#include "platform/physics/ColliderShape.h"

#include <cstdint>

namespace platform {

class PhysicsBody;
class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
public:
    /// Pass-through: reports enter, stay and exit instead of pushing. May change at run time;
    /// the world picks the change up before its next step.
    bool isTrigger = false;

    /// The enabled Rigidbody this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;

    /// The shape in the object's own space.
    virtual ColliderShape Shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    friend class PhysicsBody;
    friend class TriggerTracker;

    PhysicsBody* body = nullptr;  ///< the Bullet object that holds this shape, if any
    int childIndex = -1;          ///< slot in a Rigidbody's compound shape, -1 on its own
    uint64_t serial = 0;          ///< registration order in its world; 0 while unregistered
};

}  // namespace platform
