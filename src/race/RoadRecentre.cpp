/*
 * Puts a vehicle back on the middle of the road: Place moves it out of the way, asks Find for the
 * spot, then sets transform and body to the same pose.
 */
#include "race/RoadRecentre.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Quaternion.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace Korvane {

namespace {
const platform::Vector3 CAST_HALF_EXTENTS{1, 1, 2};
constexpr float OUT_OF_THE_WAY = -1000;  ///< y far below every road
}  // namespace

platform::Vector3 RoadRecentre::Find(platform::Engine& engine, float z, uint32_t roadLayer) const {
    float groundY = 0;
    for (int cast = 0; cast < MAX_CASTS; ++cast) {
        const auto hit =
            platform::Physics::BoxCast(engine, {0, castHeight, z}, CAST_HALF_EXTENTS, {0, -1, 0},
                                       platform::Quaternion::Identity(), castDistance);
        if (!hit) continue;
        groundY = hit->point.y;
        if (hit->gameObject) platform::Log::Info("{}", hit->gameObject->name);
        // roadLayer is a bit mask: layer 8 is tested as 1 << 8 = 256.
        if (hit->gameObject && (roadLayer & (1u << hit->gameObject->layer))) {
            platform::Log::Info("isGround");
            break;
        }
        platform::Log::Info("isGround false");
        z += 1;
    }
    // A road hit at y 0.2 gives 1.7. If no cast finds road, the height of the last hit is used, or
    // 0 without a hit.
    return {0, groundY + LIFT, z};
}

void RoadRecentre::Place(platform::Engine& engine, platform::Transform& vehicle,
                         platform::Rigidbody* body, uint32_t roadLayer) const {
    // Read before the moves below, so the old forward speed can be restored at the end.
    const float forwardSpeed = body && body->IsSimulated() ? body->velocity().z : 0.0f;
    const float z = vehicle.position().z;
    // Out of the cast's way first.
    vehicle.SetPosition({0, OUT_OF_THE_WAY, z});
    if (body && body->IsSimulated()) body->MovePosition({0, OUT_OF_THE_WAY, z});
    // Lets physics see the vehicle's new position before the cast; otherwise the box could hit the
    // vehicle itself.
    platform::Physics::SyncTransforms(engine);
    const platform::Vector3 at = Find(engine, z, roadLayer);
    vehicle.SetPosition(at);
    vehicle.SetRotation(platform::Quaternion::Identity());
    if (!body || !body->IsSimulated()) return;
    body->MovePosition(at);
    body->MoveRotation(platform::Quaternion::Identity());
    body->SetVelocity({0, 0, forwardSpeed});
    body->SetAngularVelocity({});
}

}  // namespace Korvane
