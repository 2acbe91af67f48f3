// Ray and box casts against the world, filtered by layer, triggers and an ignored body.
#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {
namespace {

constexpr float MIN_HALF_EXTENT = 1e-4f;  ///< units
constexpr float BOUNDS_PAD = 1.0f;        ///< units around the world's box when clipping

// The range check comes first because shifting a 32-bit value by a negative amount or by 32 or
// more is undefined.
bool InMask(uint32_t mask, int layer) {
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

// Both callbacks decide per object first (cheap, before any shape test), then per collider,
// since the parts of one Rigidbody may sit on different layers.
class CastFilter {
public:
    // Keeps a reference, so the caller's filter must live as long as the callback. Both casts
    // create their callback on the stack and finish with it before they return.
    explicit CastFilter(const PhysicsSystem::QueryFilter& f) : filter(f) {}

    bool AcceptsObject(const btBroadphaseProxy* proxy) const {
        const PhysicsBody* body =
            PhysicsBody::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!body) return false;
        // A Follower also carries the Rigidbody it follows, so ignoring a body leaves out its
        // triggers and meshes as well as its solid boxes.
        if (filter.ignore && body->rigidbody == filter.ignore) return false;
        // The layer test for a compound has to wait until AcceptedCollider knows which child was
        // hit. No trigger test is needed, as only solid boxes go into a compound.
        if (body->kind == PhysicsBody::Kind::Rigid) return true;
        if (body->trigger && filter.triggers == QueryTriggers::Ignore) return false;
        return InMask(filter.layerMask, body->layer);
    }
    Collider* AcceptedCollider(const btCollisionObject* object,
                               const btCollisionWorld::LocalShapeInfo* info) const {
        const PhysicsBody* body = PhysicsBody::Of(object);
        // For a compound, Bullet passes the child index in m_triangleIndex. For a mesh the same
        // field is a real triangle number, which ColliderAt ignores because the body is not Rigid.
        Collider* collider = body ? body->ColliderAt(info ? info->m_triangleIndex : -1) : nullptr;
        if (!collider) return nullptr;
        if (body->kind == PhysicsBody::Kind::Rigid &&
            !InMask(filter.layerMask, collider->gameObject().layer))
            return nullptr;
        return collider;
    }

private:
    const PhysicsSystem::QueryFilter& filter;
};

class RayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayCallback(const btVector3& from, const btVector3& to, const PhysicsSystem::QueryFilter& f)
        : ClosestRayResultCallback(from, to), filter(f) {}

    // Replaces Bullet's own group and mask test, so the filter alone decides which objects are
    // tested.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptsObject(proxy);
    }
    // Returning the closest fraction unchanged discards a hit: Bullet goes on searching at the
    // same range, so a rejected collider does not hide one behind it.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool worldNormal) override {
        Collider* collider =
            filter.AcceptedCollider(result.m_collisionObject, result.m_localShapeInfo);
        // A hit at the very start means the ray begins inside the shape: not a hit.
        if (!collider || result.m_hitFraction <= 0) return m_closestHitFraction;
        // Bullet reports only hits nearer than the closest so far, so the last collider stored
        // here belongs to the point and normal kept by the base class.
        hit = collider;
        return ClosestRayResultCallback::addSingleResult(result, worldNormal);
    }

    Collider* hit = nullptr;

private:
    CastFilter filter;
};

class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const btVector3& from, const btVector3& to, const PhysicsSystem::QueryFilter& f)
        : ClosestConvexResultCallback(from, to), filter(f) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptsObject(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool worldNormal) override {
        Collider* collider =
            filter.AcceptedCollider(result.m_hitCollisionObject, result.m_localShapeInfo);
        // A box that already touches a shape at its start gets fraction 0 and passes over that
        // shape, as a ray does.
        if (!collider || result.m_hitFraction <= 0) return m_closestHitFraction;
        hit = collider;
        return ClosestConvexResultCallback::addSingleResult(result, worldNormal);
    }

    Collider* hit = nullptr;

private:
    CastFilter filter;
};

/// How far along the ray the world's contents reach (at most `maxDistance`), or nothing when
/// the ray never meets them. Bullet's ray test works in floats over the whole segment, so an
/// endless ray is cut to the world's box to keep its precision.
std::optional<float> ReachInWorld(const btBroadphaseInterface& broadphase, const btVector3& from,
                                  const btVector3& direction, float maxDistance, float pad) {
    // The broadphase box encloses the bounds of the objects in the world, so nothing can be hit
    // beyond it.
    btVector3 low, high;
    broadphase.getBroadphaseAabb(low, high);
    // For a box cast, pad is the half diagonal: the centre may pass outside the world's box while
    // a corner still reaches into it.
    const btVector3 padding(pad + BOUNDS_PAD, pad + BOUNDS_PAD, pad + BOUNDS_PAD);
    low -= padding;
    high += padding;
    float enter = 0;
    float exit = maxDistance;
    // Narrows the range [enter, exit] by the two planes of each axis. With padded bounds of -10 to
    // 10 on x, a start at x = -50 and direction +x, t0 is 40 and t1 is 60, so an endless ray is
    // cut to 60.
    for (int axis = 0; axis < 3; ++axis) {
        const float d = direction[axis];
        // A ray parallel to the two planes never crosses them, and dividing by d would blow up. It
        // either lies between them for its whole length or misses the box.
        if (std::fabs(d) < 1e-12f) {
            if (from[axis] < low[axis] || from[axis] > high[axis]) return std::nullopt;
            continue;
        }
        float t0 = (low[axis] - from[axis]) / d;
        float t1 = (high[axis] - from[axis]) / d;
        // A negative direction meets the high plane first.
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
    }
    // Also covers a range that ends too early (30 against an entry at 40) and a world wholly
    // behind the start, where exit is negative while enter stays at 0.
    if (enter > exit) return std::nullopt;
    // Only the far end is cut. The cast still starts at its origin, so distances need no offset.
    // The result is finite even for an infinite maxDistance, since at least one axis of a unit
    // vector is far from zero.
    return exit;
}

/// The cast's direction as a unit vector, or nothing for a cast that cannot hit.
std::optional<btVector3> UnitDirection(Vector3 direction, float maxDistance) {
    const float length = direction.Magnitude();
    // The negated comparisons also reject NaN, which fails every ordered comparison. An infinite
    // maxDistance is accepted; an infinite or near-zero direction is not, as it has no usable unit
    // vector.
    if (!(maxDistance > 0) || !(length > 1e-9f) || !std::isfinite(length)) return std::nullopt;
    return ToBullet(direction / length);
}

RaycastHit MakeHit(Collider& collider, const btVector3& point, btVector3 normal,
                   const btVector3& direction, float distance) {
    normal.safeNormalize();
    // Meshes are solid from both sides, so a hit from behind could otherwise return a normal
    // pointing along the cast.
    if (normal.dot(direction) > 0) normal = -normal;  // facing the cast, whatever Bullet says
    RaycastHit hit;
    hit.point = FromBullet(point);
    hit.normal = FromBullet(normal);
    hit.distance = distance;
    hit.collider = &collider;
    hit.gameObject = &collider.gameObject();
    hit.rigidbody = collider.attachedRigidbody();
    return hit;
}

}  // namespace

std::optional<RaycastHit> PhysicsSystem::Raycast(Vector3 origin, Vector3 direction,
                                                 float maxDistance, const QueryFilter& filter) {
    KV_PROFILE_SCOPE("Physics::Raycast");
    const auto unit = UnitDirection(direction, maxDistance);
    if (!unit) return std::nullopt;
    // Raycast and BoxCast share this frame mark, so only the first valid cast of a frame pays for
    // the sync. It must come before ReachInWorld, which reads the bounds of the moved objects.
    if (querySyncFrame != engine.time.frameCount) {
        SyncTransforms();
        querySyncFrame = engine.time.frameCount;
    }
    const btVector3 from = ToBullet(origin);
    const auto reach =
        ReachInWorld(*world->dynamics().getBroadphase(), from, *unit, maxDistance, 0);
    if (!reach) return std::nullopt;
    const btVector3 to = from + *unit * *reach;
    RayCallback callback(from, to, filter);
    world->dynamics().rayTest(from, to, callback);
    if (!callback.hasHit() || !callback.hit) return std::nullopt;
    // The fraction is relative to the shortened segment, not to maxDistance: 0.25 of a reach of 60
    // is a distance of 15.
    return MakeHit(*callback.hit, callback.m_hitPointWorld, callback.m_hitNormalWorld, *unit,
                   callback.m_closestHitFraction * *reach);
}

std::optional<RaycastHit> PhysicsSystem::BoxCast(Vector3 center, Vector3 halfExtents,
                                                 Vector3 direction, Quaternion orientation,
                                                 float maxDistance, const QueryFilter& filter) {
    KV_PROFILE_SCOPE("Physics::BoxCast");
    const auto unit = UnitDirection(direction, maxDistance);
    if (!unit) return std::nullopt;
    if (querySyncFrame != engine.time.frameCount) {
        SyncTransforms();
        querySyncFrame = engine.time.frameCount;
    }
    // Negative extents count by their size, and a flat box keeps a little thickness for the sweep.
    const btVector3 half(std::max(std::fabs(halfExtents.x), MIN_HALF_EXTENT),
                         std::max(std::fabs(halfExtents.y), MIN_HALF_EXTENT),
                         std::max(std::fabs(halfExtents.z), MIN_HALF_EXTENT));
    btBoxShape box(half);
    // Thins the margin in the same way as MakeBox, so the swept box and the colliders follow one
    // rule.
    box.setMargin(std::min(box.getMargin(), half.minAxis() * 0.25f));
    const btVector3 from = ToBullet(center);
    // Half extents of (1, 2, 2) have a length of 3, so the world's box grows by 3 units plus the
    // fixed padding on each side.
    const auto reach =
        ReachInWorld(*world->dynamics().getBroadphase(), from, *unit, maxDistance, half.length());
    if (!reach) return std::nullopt;
    const btVector3 to = from + *unit * *reach;
    const btQuaternion turn = ToBullet(orientation.Normalized());
    SweepCallback callback(from, to, filter);
    // Both end transforms carry the same rotation, so the box slides without turning.
    world->dynamics().convexSweepTest(&box, btTransform(turn, from), btTransform(turn, to),
                                      callback);
    if (!callback.hasHit() || !callback.hit) return std::nullopt;
    // The fraction times the reach is the path of the box's centre, not the distance from the
    // centre to the contact point.
    return MakeHit(*callback.hit, callback.m_hitPointWorld, callback.m_hitNormalWorld, *unit,
                   callback.m_closestHitFraction * *reach);
}

}  // namespace platform
