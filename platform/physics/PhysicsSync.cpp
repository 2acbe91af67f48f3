// Transforms to bodies before a step (and before casts), bodies to Transforms after it.
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace platform {
namespace {

// Scale is left out on purpose: a Rigidbody's scale reaches its shape through SyncChildren, so a
// change of scale alone is no reason to teleport the body.
bool SamePose(Vector3 p, Quaternion r, const PhysicsBody::Pose& pose) {
    return p == pose.position && r == pose.rotation;
}

}  // namespace

// Bullet multiplies impulses by this factor, so 0 blocks an axis and 1 leaves it free. With just Y
// frozen the result is (1, 0, 1), and a velocity of (3, 2, 0) times that becomes (3, 0, 0), which
// is how ApplyRigidSettings and ApplyDynamics stop motion already under way on a frozen axis.
btVector3 PhysicsSystem::LinearFactorOf(const Rigidbody& rb) {
    return {rb.freezePositionX ? 0.0f : 1.0f, rb.freezePositionY ? 0.0f : 1.0f,
            rb.freezePositionZ ? 0.0f : 1.0f};
}

btVector3 PhysicsSystem::AngularFactorOf(const Rigidbody& rb) {
    return {rb.freezeRotationX ? 0.0f : 1.0f, rb.freezeRotationY ? 0.0f : 1.0f,
            rb.freezeRotationZ ? 0.0f : 1.0f};
}

// A trigger still gets overlaps and contacts from Bullet but no push. The flags are read first and
// one bit is changed, so the other collision flags survive.
void PhysicsSystem::ApplyTriggerFlag(PhysicsBody& body) {
    int flags = body.object->getCollisionFlags();
    if (body.trigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    } else {
        flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    body.object->setCollisionFlags(flags);
}

// Run this after world->Add and after a change of mass. Adding a dynamic body gives it the world's
// gravity unless the flag is set, and Bullet stores gravity as a force already multiplied by the
// mass.
void PhysicsSystem::ApplyGravity(PhysicsBody& body) {
    btRigidBody& o = *body.object;
    if (body.useGravity && !body.kinematic) {
        o.setFlags(o.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        o.setGravity(gravity);
    } else {
        o.setFlags(o.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        o.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsSystem::PlaceStandalone(PhysicsBody& body, const PhysicsBody::Pose& pose,
                                    Vector3 center) {
    // The centre is in the collider's own space, so it is scaled, then rotated, then moved. An
    // unrotated collider at (10, 0, 0) with scale 2 and centre (1, 0, 0) lands at (12, 0, 0).
    const Vector3 at = pose.position + pose.rotation * Vector3::Scale(pose.scale, center);
    const btTransform t = ToBullet(at, pose.rotation);
    body.object->setWorldTransform(t);
    body.object->setInterpolationWorldTransform(t);
    // Pose and centre are remembered as given, not as the combined position, because
    // SyncStandalone compares them separately to decide whether the body has to move.
    body.pose = pose;
    body.center = center;
    world->UpdateBounds(body);
}

void PhysicsSystem::PlaceRigid(PhysicsBody& body, Vector3 position, Quaternion rotation,
                               bool teleport) {
    // Bullet's origin is the centre of mass while body.pose holds the Transform's origin. At (0,
    // 1, 0) with a centre of mass of (0, -0.5, 0) and no rotation, Bullet gets (0, 0.5, 0);
    // WriteBack undoes this offset.
    const btTransform t = ToBullet(position + rotation * body.centerOfMass, rotation);
    // A kinematic body goes where its motion state says during the step, with the velocity
    // that takes; a teleport puts it there beforehand, so it arrives at rest.
    if (body.motion) body.motion->setWorldTransform(t);
    // Bullet takes a kinematic body's velocity from the gap between its interpolation transform
    // and its motion state. Without a teleport a move of 0.1 in a step of 0.02 gives 5 units per
    // second; setting both transforms here closes the gap. The velocities of a dynamic body are
    // not touched.
    if (teleport || !body.kinematic) {
        body.object->setWorldTransform(t);
        body.object->setInterpolationWorldTransform(t);
    }
    body.pose.position = position;
    body.pose.rotation = rotation;
    world->UpdateBounds(body);
}

// Takes the cheapest route that covers what changed: hand the collider over, rebuild the body
// outside the world, or just move and refilter it. The copies kept in the body tell which.
void PhysicsSystem::SyncStandalone(PhysicsBody& body, std::vector<Collider*>& rehome) {
    Collider& collider = *body.collider;
    const ColliderShape shape = collider.Shape();
    // Static bodies are not tested because they had no owning Rigidbody when attached;
    // AddRigidbody rehomes them if one appears above them. Nothing else is updated here, since
    // Rehome erases this body.
    if (body.kind == PhysicsBody::Kind::Follower && !collider.isTrigger &&
        shape.kind == ColliderShape::Kind::Box) {
        rehome.push_back(&collider);  // a solid box joins its Rigidbody's shape
        return;
    }
    const PhysicsBody::Pose pose = PhysicsBody::Pose::Of(collider.transform());
    const PhysicsBody::ShapeKey key = PhysicsBody::ShapeKey::Of(shape, pose.scale);
    const int layer = collider.gameObject().layer;
    // The key is made from the shape and the world scale together, so resizing the object can call
    // for a new shape even when the collider's own fields are unchanged.
    const bool reshape = !(key == body.shapeKey);
    if (reshape || collider.isTrigger != body.trigger) {
        // Outside the world while it changes, so Bullet forgets pairs built on the old shape.
        world->Remove(body);
        if (reshape) body.BuildStandaloneShape(shape, pose.scale);
        body.trigger = collider.isTrigger;
        body.layer = layer;
        ApplyTriggerFlag(body);
        PlaceStandalone(body, pose, shape.center);
        world->Add(body);
        return;
    }
    if (!(pose == body.pose) || !(shape.center == body.center))
        PlaceStandalone(body, pose, shape.center);
    if (layer != body.layer) {
        body.layer = layer;
        world->Refilter(body);
    }
}

// Compares the Rigidbody's fields with the copies in the body, so unchanged settings cost a few
// comparisons and leave the body in the world.
void PhysicsSystem::ApplyRigidSettings(PhysicsBody& body) {
    Rigidbody& rb = *body.rigidbody;
    // The pose is read before the centre changes and placed again with the new one. Child
    // positions are relative to the centre of mass, so the compound is marked dirty and
    // SyncChildren reports it for a rebuild.
    if (!(rb.centerOfMass == body.centerOfMass)) {
        const Vector3 position = rb.position();
        const Quaternion rotation = rb.rotation();
        body.centerOfMass = rb.centerOfMass;
        PlaceRigid(body, position, rotation, true);
        body.compoundDirty = true;
    }
    const btVector3 linear = LinearFactorOf(rb);
    const btVector3 angular = AngularFactorOf(rb);
    if (rb.isKinematic != body.kinematic || rb.mass != body.mass || linear != body.linearFactor ||
        angular != body.angularFactor) {
        // Has to be worked out before body.kinematic is overwritten below. The body leaves the
        // world first because Bullet sorts bodies into lists and filters them when they are added.
        const bool toKinematic = rb.isKinematic && !body.kinematic;
        world->Remove(body);
        body.kinematic = rb.isKinematic;
        body.mass = rb.mass;
        body.linearFactor = linear;
        body.angularFactor = angular;
        body.ApplyMass();
        btRigidBody& o = *body.object;
        // From now on Bullet reads the motion state, so it starts at the body's current place; an
        // outdated one would make the body jump. While the body was dynamic, WriteBack did not
        // refresh body.pose, so it is taken from the Transform here, or SyncRigid would see a
        // move.
        if (toKinematic) {
            body.motion->setWorldTransform(o.getWorldTransform());
            const PhysicsBody::Pose pose = PhysicsBody::Pose::Of(rb.transform());
            body.pose.position = pose.position;
            body.pose.rotation = pose.rotation;
        } else if (!body.kinematic) {
            // The written pose stays as it was: a Transform moved since the last write still
            // teleports the body in SyncRigid, also when the mass changed in the same frame.
            o.setLinearVelocity(o.getLinearVelocity() * linear);
            o.setAngularVelocity(o.getAngularVelocity() * angular);
        }
        world->Add(body);
        // This still uses the old useGravity; a change made in the same frame is caught by the
        // test below.
        ApplyGravity(body);
    }
    if (rb.useGravity != body.useGravity) {
        body.useGravity = rb.useGravity;
        ApplyGravity(body);
    }
}

// For a kinematic body the Transform leads and is compared with the last placed world pose. For a
// dynamic body physics leads, so just a local pose that differs from the last one written counts
// as a move, and a moving parent does not teleport it.
void PhysicsSystem::SyncRigid(PhysicsBody& body, bool forStep) {
    ApplyRigidSettings(body);
    Rigidbody& rb = *body.rigidbody;
    Transform& t = rb.transform();
    const int layer = rb.gameObject().layer;
    if (layer != body.layer) {
        body.layer = layer;
        world->Refilter(body);
    }
    // A sync for a cast leaves pending moves alone, so they are still there for the next step.
    const bool pending = forStep && (rb.pendingPosition || rb.pendingRotation);
    if (body.kinematic) {
        const PhysicsBody::Pose pose = PhysicsBody::Pose::Of(t);
        if (pending) {
            // If one half is pending, the other comes from the Transform. The pending values are
            // kept, because WriteBack uses them after the step to know that the Transform must
            // follow.
            PlaceRigid(body, rb.pendingPosition.value_or(pose.position),
                       rb.pendingRotation.value_or(pose.rotation), false);
        } else if (!SamePose(pose.position, pose.rotation, body.pose)) {
            PlaceRigid(body, pose.position, pose.rotation, true);
        }
        return;
    }
    if (!(t.localPosition == body.writtenLocalPosition) ||
        !(t.localRotation == body.writtenLocalRotation)) {
        const PhysicsBody::Pose pose = PhysicsBody::Pose::Of(t);
        PlaceRigid(body, pose.position, pose.rotation, true);
        body.writtenLocalPosition = t.localPosition;
        body.writtenLocalRotation = t.localRotation;
    }
    // Comes after the Transform test so that a pending move wins over a Transform edit in the same
    // frame. The values are cleared at once, as WriteBack clears them just for kinematic bodies,
    // and it writes the resulting pose to the Transform after the step.
    if (pending) {
        PlaceRigid(body, rb.pendingPosition.value_or(rb.position()),
                   rb.pendingRotation.value_or(rb.rotation()), true);
        rb.pendingPosition.reset();
        rb.pendingRotation.reset();
    }
}

// Collects the Transforms from the collider up to the body, then combines them from the top down.
// With a top scale of 2, a child at (1, 0, 0) with local scale 3 ends at (2, 0, 0) with scale 6,
// and a shape centre of (0, 1, 0) moves that to (2, 6, 0), before the centre of mass is
// subtracted.
bool PhysicsSystem::ComputeChild(const PhysicsBody& body, Collider& collider, Vector3 topScale,
                                 PhysicsBody::Child& out) const {
    const Transform& top = body.rigidbody->transform();
    const Transform* chain[64];
    size_t depth = 0;
    for (const Transform* t = &collider.transform(); t != &top; t = t->parent()) {
        // A null means the root was passed without meeting the body. More than 64 levels also
        // fail. `out` is not written in either case.
        if (!t || depth == std::size(chain)) return false;
        chain[depth++] = t;
    }
    // A collider on the Rigidbody's own object leaves the chain empty and keeps this starting
    // pose.
    PhysicsBody::Pose rel{{}, Quaternion::Identity(), topScale};
    while (depth > 0) {
        const Transform& t = *chain[--depth];
        rel = {rel.position + rel.rotation * Vector3::Scale(rel.scale, t.localPosition),
               rel.rotation * t.localRotation, Vector3::Scale(rel.scale, t.localScale)};
    }
    const ColliderShape shape = collider.Shape();
    out.collider = &collider;
    out.key = PhysicsBody::ShapeKey::Of(shape, rel.scale);
    out.position =
        rel.position + rel.rotation * Vector3::Scale(rel.scale, shape.center) - body.centerOfMass;
    out.rotation = rel.rotation;
    return true;
}

bool PhysicsSystem::SyncChildren(PhysicsBody& body, std::vector<Collider*>& rehome) {
    bool changed = body.compoundDirty;
    if (body.children.empty()) return changed;
    const Vector3 topScale = body.rigidbody->transform().lossyScale();
    for (const PhysicsBody::Child& child : body.children) {
        Collider& c = *child.collider;
        PhysicsBody::Child fresh;
        // Such colliders do not set `changed`: Rehome detaches them after the walk, and Detach
        // rebuilds the compound. They also stay in the list for now, because this loop is
        // iterating over it.
        if (c.isTrigger || c.Shape().kind != ColliderShape::Kind::Box ||
            !ComputeChild(body, c, topScale, fresh)) {
            rehome.push_back(&c);
            continue;
        }
        changed = changed || !(fresh.key == child.key) || !(fresh.position == child.position) ||
                  !(fresh.rotation == child.rotation);
    }
    return changed;
}

// The order matters: placements feed the compound, inertia depends on the finished shape, and
// gravity has to follow both the mass and the return to the world.
void PhysicsSystem::RebuildRigid(PhysicsBody& body) {
    world->Remove(body);
    const Vector3 topScale = body.rigidbody->transform().lossyScale();
    // When ComputeChild fails, the child keeps its previous placement until SyncChildren sends it
    // to its new home.
    for (PhysicsBody::Child& child : body.children)
        ComputeChild(body, *child.collider, topScale, child);
    body.BuildCompound();
    body.ApplyMass();
    world->Add(body);
    ApplyGravity(body);
}

void PhysicsSystem::ApplyDynamics(PhysicsBody& body, float dt) {
    Rigidbody& rb = *body.rigidbody;
    btRigidBody& o = *body.object;
    btVector3 linear = o.getLinearVelocity();
    btVector3 angular = o.getAngularVelocity();
    if (!(rb.pendingAngularAcceleration == Vector3{})) {
        // An acceleration applies for one step: 10 rad/s² over 0.02 s adds 0.2 rad/s, and then it
        // is cleared.
        angular += ToBullet(rb.pendingAngularAcceleration) * dt;
        rb.pendingAngularAcceleration = {};
    }
    // Drag 5 with a step of 0.02 keeps 0.9 of the velocity. Drag 60 would give -0.2 and reverse
    // the motion, so the factor stops at 0; negative drag counts as none.
    linear *= std::max(0.0f, 1.0f - std::max(0.0f, rb.drag) * dt);
    angular *= std::max(0.0f, 1.0f - std::max(0.0f, rb.angularDrag) * dt);
    o.setLinearVelocity(linear * body.linearFactor);
    o.setAngularVelocity(angular * body.angularFactor);
}

void PhysicsSystem::WriteBack(PhysicsBody& body) {
    Rigidbody& rb = *body.rigidbody;
    Transform& t = rb.transform();
    if (body.kinematic) {
        // Without a pending move the Transform is already the source of a kinematic pose, so there
        // is nothing to write.
        if (rb.pendingPosition || rb.pendingRotation) {
            t.SetPosition(body.pose.position);
            t.SetRotation(body.pose.rotation);
            rb.pendingPosition.reset();
            rb.pendingRotation.reset();
        }
        return;
    }
    // Bullet holds frozen axes itself (its linear and angular factors).
    const btTransform& pose = body.object->getWorldTransform();
    const Quaternion rotation = FromBullet(pose.getRotation());
    t.SetPosition(FromBullet(pose.getOrigin()) - rotation * body.centerOfMass);
    t.SetRotation(rotation);
    // Read back from the Transform after the conversion to local space, so that the next SyncRigid
    // compares like with like and does not mistake this write for a teleport.
    body.writtenLocalPosition = t.localPosition;
    body.writtenLocalRotation = t.localRotation;
}

}  // namespace platform
