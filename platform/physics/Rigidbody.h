#pragma once
// Puts its object under the physics world's control. A dynamic body moves by gravity, forces
// and contacts and writes its pose to the Transform after every step; a kinematic one is moved
// by its Transform or by MovePosition / MoveRotation and pushes dynamic bodies aside. The solid
// box colliders of its subtree make up its shape; which layers it collides with follows its own
// object's layer, while casts test each collider's layer. Setting the Transform of a dynamic
// body teleports it (keep such bodies at the scene root). The plain fields may change at any
// time; the world applies them before its next step.
#include "platform/engine/Component.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/physics/ForceMode.h"

#include <optional>

namespace platform {

class PhysicsBody;
class PhysicsSystem;

class Rigidbody : public Component {
public:
    float mass = 1;            ///< kilograms
    bool isKinematic = false;  ///< moved by its Transform, not by forces
    bool useGravity = true;
    float drag = 0;             ///< per second: each step scales velocity by 1 - drag * dt
    float angularDrag = 0.05f;  ///< per second, as drag for the angular velocity
    /// Frozen axes (world axes) keep their coordinate, whatever pushes the body.
    bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;
    /// Frozen axes (world axes) never turn the body.
    bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;
    /// Offset of the centre of mass from the origin, in the object's rotation, unscaled.
    Vector3 centerOfMass;

    Vector3 velocity() const;         ///< units per second
    void SetVelocity(Vector3 value);  ///< frozen axes stay at zero
    Vector3 angularVelocity() const;  ///< radians per second about each world axis
    void SetAngularVelocity(Vector3 value);

    /// The pose of the body as the world holds it (the Transform once no step is pending).
    Vector3 position() const;
    Quaternion rotation() const;
    /// Kinematic: moves there during the next step, with the velocity that takes, so contacts
    /// feel the motion. Dynamic: teleports there before the next step.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    /// Dynamic bodies only; forces last one step, impulses act at once.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);

    /// Whether the body is in a physics world (enabled and active).
    bool IsSimulated() const { return body != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;

    PhysicsBody* body = nullptr;
    std::optional<Vector3> pendingPosition;
    std::optional<Quaternion> pendingRotation;
    Vector3 pendingAngularAcceleration;  ///< radians per second squared for the next step
};

}  // namespace platform
