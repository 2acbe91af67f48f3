#pragma once
// World settings shared by every scene (gravity, which layers collide) and the queries: ray and
// box casts against the physics world of an engine's active scene. Casts see the colliders as
// of the last step, moved to their Transforms at the first cast of each frame (SyncTransforms
// forces that again). They never report a collider they start inside.
#include "platform/engine/Layers.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/physics/QueryTriggers.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace platform {

class Engine;

class Physics {
public:
    /// Every layer but "Ignore Raycast" (layer 2).
    static constexpr uint32_t DEFAULT_RAYCAST_LAYERS = ~Layers::MaskOf(2);
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    static Vector3 gravity();  ///< units per second squared; (0, -9.81, 0) at start
    static void SetGravity(Vector3 value);

    /// Layer collision matrix: whether objects of the two layers collide (and trigger).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    /// The layers that `layer` collides with.
    static uint32_t GetLayerCollisionMask(int layer);
    /// Every layer collides with every layer again.
    static void ResetLayerCollisions();

    /// The nearest hit along the ray within `maxDistance`; `direction` need not be unit length.
    static std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction,
                                             float maxDistance = INFINITE_DISTANCE,
                                             uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                                             QueryTriggers triggers = QueryTriggers::Ignore);
    static std::optional<RaycastHit> Raycast(Engine& engine, Vector3 origin, Vector3 direction,
                                             float maxDistance = INFINITE_DISTANCE,
                                             uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                                             QueryTriggers triggers = QueryTriggers::Ignore);

    /// Sweeps a box of `halfExtents`, turned by `orientation`, from `center` along `direction`;
    /// the hit's distance is how far the box travelled before it touched.
    static std::optional<RaycastHit> BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction,
                                             Quaternion orientation = Quaternion::Identity(),
                                             float maxDistance = INFINITE_DISTANCE,
                                             uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                                             QueryTriggers triggers = QueryTriggers::Ignore);
    static std::optional<RaycastHit> BoxCast(Engine& engine, Vector3 center, Vector3 halfExtents,
                                             Vector3 direction,
                                             Quaternion orientation = Quaternion::Identity(),
                                             float maxDistance = INFINITE_DISTANCE,
                                             uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                                             QueryTriggers triggers = QueryTriggers::Ignore);

    /// Moves every non-dynamic collider (and teleported dynamic body) to its Transform now.
    static void SyncTransforms();
    static void SyncTransforms(Engine& engine);

    /// Objects in the engine's physics world (0 while it has none): a Rigidbody with its
    /// solid boxes is one, every other collider one of its own.
    static size_t BodyCount(Engine& engine);

    /// Engine side: bumped whenever the collision matrix changes.
    static uint64_t LayerCollisionVersion();
};

}  // namespace platform
