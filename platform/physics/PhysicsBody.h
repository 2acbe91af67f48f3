#pragma once
// One Bullet object of a physics world and the components it stands for. Its user pointer
// leads here, and from here to the Collider and the GameObject. Internal to platform/physics.
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/physics/ColliderShape.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

class PhysicsBody {
public:
    enum class Kind {
        Static,    ///< a collider of no Rigidbody; follows its Transform
        Follower,  ///< a trigger or mesh of a Rigidbody's subtree; follows its Transform
        Rigid,     ///< a Rigidbody; its solid boxes make up a compound shape
    };

    /// A world pose with the scale, composed the way Transform composes it.
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale = Vector3::One();
        bool operator==(const Pose&) const = default;
        static Pose Of(const Transform& transform);
    };
    /// What a collider's Bullet shape was built from.
    struct ShapeKey {
        ColliderShape::Kind kind = ColliderShape::Kind::Box;
        Vector3 size;
        Vector3 scale;
        uint64_t revision = 0;
        size_t triangleCount = 0;
        bool operator==(const ShapeKey&) const = default;
        static ShapeKey Of(const ColliderShape& shape, Vector3 scale);
    };
    /// A compound child as last built.
    struct Child {
        Collider* collider = nullptr;
        ShapeKey key;
        Vector3 position;  ///< relative to the body's centre of mass
        Quaternion rotation;
    };

    explicit PhysicsBody(Kind kind) : kind(kind) {}
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    static PhysicsBody* Of(const btCollisionObject* object) {
        return object ? static_cast<PhysicsBody*>(object->getUserPointer()) : nullptr;
    }

    /// The collider behind a hit or contact on this object; `childIndex` is Bullet's child
    /// index for a compound shape and ignored otherwise.
    Collider* ColliderAt(int childIndex) const;
    GameObject& Object() const;
    bool HasRigidbody() const { return kind != Kind::Static; }
    bool IsDynamic() const { return kind == Kind::Rigid && !kinematic; }
    /// Whether Bullet should pair the two objects at all (the layer matrix, triggers, and
    /// which kinds of body can touch).
    static bool ShouldPair(const PhysicsBody& a, const PhysicsBody& b);

    /// (Re)builds the shape of a Static or Follower body from its collider.
    void BuildStandaloneShape(const ColliderShape& shape, Vector3 scale);
    /// Rebuilds a Rigid body's compound from `children` and fixes its mass properties.
    void BuildCompound();
    void ApplyMass();

    const Kind kind;
    Collider* collider = nullptr;    ///< Static, Follower
    Rigidbody* rigidbody = nullptr;  ///< Rigid: the owner; Follower: the body it follows
    std::vector<Child> children;     ///< Rigid: by compound child index

    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> object;

    // What was last applied to Bullet, compared before each step with the components.
    int layer = 0;
    bool trigger = false;
    bool kinematic = false;
    bool inWorld = false;
    bool compoundDirty = false;
    ShapeKey shapeKey;  ///< Static, Follower
    Pose pose;          ///< Static, Follower, kinematic: the world pose last applied
    Vector3 center;     ///< Static, Follower: the shape offset last applied
    float mass = 0;
    bool useGravity = true;
    Vector3 centerOfMass;
    btVector3 linearFactor{1, 1, 1};
    btVector3 angularFactor{1, 1, 1};
    /// Dynamic: the local pose last written to the Transform; any other value there means
    /// game code moved the object.
    Vector3 writtenLocalPosition;
    Quaternion writtenLocalRotation;
};

}  // namespace platform
