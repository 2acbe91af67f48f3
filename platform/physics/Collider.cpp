/*
 * Enters the collider into its engine's physics world on enable and withdraws it on disable, and
 * reads the owning Rigidbody through the body that holds it.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsSystem.h"

namespace platform {

Rigidbody* Collider::attachedRigidbody() const {
    return body ? body->rigidbody : nullptr;
}

void Collider::OnEnable() {
    PhysicsSystem::Get(engine()).AddCollider(*this);
}

void Collider::OnDisable() {
    if (PhysicsSystem* physics = PhysicsSystem::Find(engine())) physics->RemoveCollider(*this);
}

}  // namespace platform
