/*
 * Builds and updates the Bullet object behind a lone collider or a whole Rigidbody, and maps hits
 * on it back to components. A Static or Follower body gets its shape from one collider through
 * BuildStandaloneShape; a Rigid body gets a compound of boxes from BuildCompound, after which
 * ApplyMass sets mass, inertia and flags. The Bullet object is created by the first build and kept
 * by later ones, which only swap its shape. Bullet holds plain pointers to shapes and meshes, so
 * this class owns them and replaces them in a fixed order.
 */
#include "platform/physics/PhysicsBody.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float MIN_HALF_EXTENT = 1e-4f;  ///< units; a flat box still has some thickness
constexpr float BOX_MARGIN = 0.04f;       ///< units; Bullet's default, inside the box
// Bullet treats a mass of exactly zero as static, so a dynamic body must stay above it.
constexpr float MIN_MASS = 1e-7f;         ///< kilograms

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

std::unique_ptr<btBoxShape> MakeBox(const PhysicsBody::ShapeKey& key) {
    // A mirrored object has a negative scale, but half extents must be positive.
    const Vector3 half = Abs(Vector3::Scale(key.size, key.scale)) * 0.5f;
    const btVector3 halfExtents(std::max(half.x, MIN_HALF_EXTENT),
                                std::max(half.y, MIN_HALF_EXTENT),
                                std::max(half.z, MIN_HALF_EXTENT));
    // The cap takes effect once the smallest half extent is under 0.16: a box 0.02 thick has a
    // half extent of 0.01 and gets a margin of 0.0025.
    auto box = std::make_unique<btBoxShape>(halfExtents);
    // The margin lies inside the box; a thin box needs a thinner one to keep its size.
    box->setMargin(std::min(BOX_MARGIN, halfExtents.minAxis() * 0.25f));
    return box;
}

}  // namespace

// Walks up to the root on every call and caches nothing. With no rotation, a child at local (1, 0,
// 0) under a parent at (10, 0, 0) with scale 2 lands at (12, 0, 0). Scales multiply per axis, so
// shear from a rotated child under an uneven scale is not represented.
PhysicsBody::Pose PhysicsBody::Pose::Of(const Transform& t) {
    const Transform* parent = t.parent();
    if (!parent) return {t.localPosition, t.localRotation, t.localScale};
    const Pose up = Of(*parent);
    return {up.position + up.rotation * Vector3::Scale(up.scale, t.localPosition),
            up.rotation * t.localRotation, Vector3::Scale(up.scale, t.localScale)};
}

PhysicsBody::ShapeKey PhysicsBody::ShapeKey::Of(const ColliderShape& shape, Vector3 scale) {
    ShapeKey key;
    key.kind = shape.kind;
    key.size = shape.size;
    key.scale = scale;
    key.revision = shape.revision;
    // Assigning the triangle field directly does not raise the revision; the count still reveals
    // such a change when the number of corners differs.
    key.triangleCount = shape.triangles ? shape.triangles->size() : 0;
    return key;
}

Collider* PhysicsBody::ColliderAt(int childIndex) const {
    if (kind != Kind::Rigid) return collider;
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < children.size())
        return children[static_cast<size_t>(childIndex)].collider;
    // Without a usable index the answer is certain only when there is a single child; otherwise
    // the caller gets null.
    return children.size() == 1 ? children.front().collider : nullptr;
}

GameObject& PhysicsBody::Object() const {
    return kind == Kind::Rigid ? rigidbody->gameObject() : collider->gameObject();
}

// Symmetric in its arguments. The first test needs its null check because two static bodies both
// have a null rigidbody and would otherwise look like parts of the same one.
bool PhysicsBody::ShouldPair(const PhysicsBody& a, const PhysicsBody& b) {
    // The parts of one Rigidbody never meet each other.
    if (a.rigidbody && a.rigidbody == b.rigidbody) return false;
    if (Physics::GetIgnoreLayerCollision(a.layer, b.layer)) return false;
    // As in the engines the game was made for: a trigger needs a Rigidbody on one side, and
    // solid shapes touch only when one side is dynamic.
    if (a.trigger || b.trigger) return a.HasRigidbody() || b.HasRigidbody();
    // A Follower is not dynamic, so a solid mesh under a Rigidbody meets dynamic bodies but not
    // static or kinematic ones.
    return a.IsDynamic() || b.IsDynamic();
}

void PhysicsBody::BuildStandaloneShape(const ColliderShape& description, Vector3 scale) {
    shapeKey = ShapeKey::Of(description, scale);
    mesh.reset();
    std::unique_ptr<btCollisionShape> built;
    if (description.kind == ColliderShape::Kind::Box) {
        built = MakeBox(shapeKey);
    } else {
        static const std::vector<Vector3> none;
        const std::vector<Vector3>& corners = description.triangles ? *description.triangles : none;
        // With 7 corners, two triangles are built and the last corner is dropped.
        if (corners.size() % 3 != 0)
            Log::Error(
                "mesh collider \"{}\": {} corners are not whole triangles; the last {} "
                "are left out",
                collider->gameObject().name, corners.size(), corners.size() % 3);
        // The scale is baked into the corners, which is why it is part of the shape key: a new
        // scale needs a new mesh.
        auto triangles = std::make_unique<btTriangleMesh>();
        for (size_t i = 0; i + 2 < corners.size(); i += 3)
            triangles->addTriangle(ToBullet(Vector3::Scale(corners[i], scale)),
                                   ToBullet(Vector3::Scale(corners[i + 1], scale)),
                                   ToBullet(Vector3::Scale(corners[i + 2], scale)));
        if (triangles->getNumTriangles() > 0) {
            // The shape refers to the triangle data without owning it, so the mesh member keeps
            // the data alive.
            built = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
            mesh = std::move(triangles);
        } else {
            built = std::make_unique<btCompoundShape>();  // nothing to touch
        }
    }
    if (!object) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, built.get());
        object = std::make_unique<btRigidBody>(info);
        object->setUserPointer(this);
        // Zero mass made the object static. A Follower moves with its body, so it becomes
        // kinematic instead and is kept from falling asleep.
        if (kind == Kind::Follower) {
            object->setCollisionFlags(
                (object->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                btCollisionObject::CF_KINEMATIC_OBJECT);
            object->forceActivationState(DISABLE_DEACTIVATION);
        }
    } else {
        object->setCollisionShape(built.get());
    }
    // Frees the previous shape, which is possible only now that the object points to the new one.
    shape = std::move(built);
}

void PhysicsBody::BuildCompound() {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(children.size()));
    std::vector<std::unique_ptr<btCollisionShape>> boxes;
    for (size_t i = 0; i < children.size(); ++i) {
        auto box = MakeBox(children[i].key);
        box->setUserPointer(children[i].collider);
        compound->addChildShape(ToBullet(children[i].position, children[i].rotation), box.get());
        // Compound slot, position in children and childIndex must agree, because ColliderAt turns
        // Bullet's child index straight into a collider.
        children[i].collider->childIndex = static_cast<int>(i);
        boxes.push_back(std::move(box));
    }
    if (!object) {
        motion = std::make_unique<btDefaultMotionState>();
        // The mass of 0 is a placeholder until ApplyMass runs, which needs the finished shape to
        // work out the inertia.
        btRigidBody::btRigidBodyConstructionInfo info(0, motion.get(), compound.get());
        info.m_linearDamping = 0;  // drag is ours, applied before each step
        info.m_angularDamping = 0;
        object = std::make_unique<btRigidBody>(info);
        object->setUserPointer(this);
    } else {
        object->setCollisionShape(compound.get());
    }
    // The old compound goes before the old boxes it points to, and both go after the object has
    // switched to the new compound.
    shape = std::move(compound);
    childShapes = std::move(boxes);
    compoundDirty = false;
}

void PhysicsBody::ApplyMass() {
    // Read before setMassProps, which itself marks a massless object static. Writing these flags
    // back afterwards removes that mark and lets a body switch between kinematic and dynamic.
    const int flags = object->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                      btCollisionObject::CF_KINEMATIC_OBJECT);
    if (kinematic) {
        object->setMassProps(0, btVector3(0, 0, 0));
        object->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        const float m = std::max(mass, MIN_MASS);
        btVector3 inertia(0, 0, 0);
        if (children.empty()) {
            // With no solid boxes there is no shape to derive inertia from, and zero inertia would
            // keep the body from turning. A side of 1 gives m / 12 * (1 + 1), so 6 kg yields 1 per
            // axis.
            inertia.setValue(m / 6, m / 6, m / 6);  // a unit cube's
        } else {
            shape->calculateLocalInertia(m, inertia);
        }
        object->setMassProps(m, inertia);
        object->setCollisionFlags(flags);
    }
    object->forceActivationState(DISABLE_DEACTIVATION);
    // The world-space inertia depends on the local inertia just set, so it is refreshed here
    // rather than left stale.
    object->updateInertiaTensor();
    object->setLinearFactor(linearFactor);
    object->setAngularFactor(angularFactor);
}

}  // namespace platform
