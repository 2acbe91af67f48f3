/*
 * Finds the ground under a wheel by casting a ray through the Bullet world with a callback that
 * filters what counts as ground. Whole bodies are rejected before the exact test, single parts by
 * layer after it, and the nearest hit left is handed to the vehicle.
 */
#include "platform/vehicles/GroundRaycaster.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"

namespace platform {
namespace {

class WheelRayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    WheelRayCallback(const btVector3& from, const btVector3& to, const Rigidbody& self,
                     uint32_t mask)
        : ClosestRayResultCallback(from, to), self(self), mask(mask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const PhysicsBody* body =
            PhysicsBody::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        // Triggers are not solid, and without the test against self the ray would hit the car's
        // own chassis.
        return body && !body->trigger && body->rigidbody != &self;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& hit, bool normalInWorld) override {
        const PhysicsBody* body = PhysicsBody::Of(hit.m_collisionObject);
        // For a compound shape this index is the child that was hit, so each part can have its own
        // layer; without shape info it is -1.
        const int part = hit.m_localShapeInfo ? hit.m_localShapeInfo->m_triangleIndex : -1;
        const Collider* collider = body ? body->ColliderAt(part) : nullptr;
        const int layer = collider ? collider->gameObject().layer : -1;
        // Returning the unchanged fraction ignores this hit without shortening the ray, so ground
        // behind it is still found. The range check also keeps the shift valid.
        if (layer < 0 || layer >= 32 || (mask & (1u << layer)) == 0) return m_closestHitFraction;
        return ClosestRayResultCallback::addSingleResult(hit, normalInWorld);
    }

private:
    const Rigidbody& self;
    uint32_t mask;
};

}  // namespace

void* GroundRaycaster::castRay(const btVector3& from, const btVector3& to,
                               btVehicleRaycasterResult& result) {
    WheelRayCallback callback(from, to, self, layerMask);
    world.rayTest(from, to, callback);
    if (!callback.hasHit()) return nullptr;
    result.m_hitPointInWorld = callback.m_hitPointWorld;
    result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
    // The fraction runs from 0 at the start to 1 at the end: 0.8 of a 0.75 m ray is a hit 0.6 m
    // away.
    result.m_distFraction = callback.m_closestHitFraction;
    return const_cast<btCollisionObject*>(callback.m_collisionObject);
}

}  // namespace platform
