/*
 * Reads and drives one Bullet body through the body pointer, which is null while the component is
 * outside a physics world. The getters then fall back to zero or to the Transform, and velocity
 * and force calls do nothing, as they do on a body that is not dynamic. Velocities, forces and
 * impulses go straight to Bullet, while move targets and angular accelerations wait in the pending
 * fields for the next step.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/engine/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefabs/ComponentRegistry.h"

namespace platform {

Vector3 Rigidbody::velocity() const {
    return body ? FromBullet(body->object->getLinearVelocity()) : Vector3{};
}

void Rigidbody::SetVelocity(Vector3 value) {
    if (!body || !body->IsDynamic()) return;
    // The factor works per world axis: with X frozen, (3, 4, 0) is stored as (0, 4, 0).
    body->object->setLinearVelocity(ToBullet(value) * body->linearFactor);
}

Vector3 Rigidbody::angularVelocity() const {
    return body ? FromBullet(body->object->getAngularVelocity()) : Vector3{};
}

void Rigidbody::SetAngularVelocity(Vector3 value) {
    if (!body || !body->IsDynamic()) return;
    body->object->setAngularVelocity(ToBullet(value) * body->angularFactor);
}

Vector3 Rigidbody::position() const {
    if (!body) return transform().position();
    // Bullet's origin is the centre of mass, so the turned offset is taken off: origin (0, 5, 0),
    // no rotation and offset (0, 1, 0) give (0, 4, 0). The body's own copy of the offset is used
    // because the component's field may hold a change not yet applied.
    const btTransform& pose = body->object->getWorldTransform();
    return FromBullet(pose.getOrigin()) - FromBullet(pose.getRotation()) * body->centerOfMass;
}

Quaternion Rigidbody::rotation() const {
    return body ? FromBullet(body->object->getWorldTransform().getRotation())
                : transform().rotation();
}

void Rigidbody::MovePosition(Vector3 target) {
    // A later call replaces a target still waiting.
    pendingPosition = target;
}

void Rigidbody::MoveRotation(Quaternion target) {
    pendingRotation = target.Normalized();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!body || !body->IsDynamic()) return;
    btRigidBody& b = *body->object;
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(ToBullet(force));
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass again when it integrates: 5 on mass 2 goes in as force 10
            // and comes out as 5.
            b.applyCentralForce(ToBullet(force) * body->mass);
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(ToBullet(force));
            break;
        case ForceMode::VelocityChange:
            // Setting the velocity directly bypasses the mass, and also Bullet's own use of the
            // linear factor, hence the multiplication here.
            b.setLinearVelocity(b.getLinearVelocity() + ToBullet(force) * body->linearFactor);
            break;
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!body || !body->IsDynamic()) return;
    btRigidBody& b = *body->object;
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(ToBullet(torque));
            break;
        case ForceMode::Acceleration:
            // A torque for this would need the inertia tensor, not just the mass, so requests add
            // up here until the step.
            pendingAngularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(ToBullet(torque));
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + ToBullet(torque) * body->angularFactor);
            break;
    }
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (!body || !body->IsDynamic()) return;
    btRigidBody& b = *body->object;
    const btVector3 arm = ToBullet(worldPoint) - b.getCenterOfMassPosition();
    const bool ignoresMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    // A velocity change of 2 on mass 4 becomes impulse 8, so the centre of mass gains 2; the spin
    // still depends on the inertia.
    const btVector3 f = ToBullet(force) * (ignoresMass ? body->mass : 1.0f);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        b.applyForce(f, arm);
    } else {
        b.applyImpulse(f, arm);
    }
}

void Rigidbody::OnEnable() {
    PhysicsSystem::Get(engine()).AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsSystem* physics = PhysicsSystem::Find(engine())) physics->RemoveRigidbody(*this);
    // Dropped so that a body enabled again does not jump to an old target.
    pendingPosition.reset();
    pendingRotation.reset();
    pendingAngularAcceleration = {};
}

}  // namespace platform

// The separate name is needed because the macro pastes it into identifiers, which a qualified type
// name cannot form.
KV_REGISTER_COMPONENT_AS(platform::Rigidbody, Rigidbody,
                         f.Field("mass", &platform::Rigidbody::mass),
                         f.Field("isKinematic", &platform::Rigidbody::isKinematic),
                         f.Field("useGravity", &platform::Rigidbody::useGravity),
                         f.Field("drag", &platform::Rigidbody::drag),
                         f.Field("angularDrag", &platform::Rigidbody::angularDrag),
                         f.Field("freezePositionX", &platform::Rigidbody::freezePositionX),
                         f.Field("freezePositionY", &platform::Rigidbody::freezePositionY),
                         f.Field("freezePositionZ", &platform::Rigidbody::freezePositionZ),
                         f.Field("freezeRotationX", &platform::Rigidbody::freezeRotationX),
                         f.Field("freezeRotationY", &platform::Rigidbody::freezeRotationY),
                         f.Field("freezeRotationZ", &platform::Rigidbody::freezeRotationZ),
                         f.Field("centerOfMass", &platform::Rigidbody::centerOfMass));
