#pragma once
// The physics of one engine: the Bullet world of its active scene, a body per collider or
// Rigidbody, the step after each fixed step's OnFixedUpdate, the trigger reports and the
// queries. It comes into being when the first collider or Rigidbody of the engine is enabled
// and goes when the last one is disabled, so an engine without physics pays nothing.
//
// One world per scene: a scene load gives the new scene a fresh world. The bodies of objects
// kept by DontDestroyOnLoad move into it with their velocities, so they go on colliding with
// whatever scene is active; the old scene's bodies have left with their objects by then.
//
// Internal to platform/physics; platform/vehicles reaches Bullet through it (World, BodyOf,
// AddAction).
#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/QueryTriggers.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/TriggerTracker.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class Collider;
class Rigidbody;

class PhysicsSystem {
public:
    struct QueryFilter {
        uint32_t layerMask = ~0u;
        QueryTriggers triggers = QueryTriggers::Ignore;
        const Rigidbody* ignore = nullptr;  ///< a body the cast passes through (its own car)
    };

    /// The engine's physics, or null while it has none.
    static PhysicsSystem* Find(const Engine& engine);
    /// The engine's physics, created on demand.
    static PhysicsSystem& Get(Engine& engine);

    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem();
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddRigidbody(Rigidbody& rigidbody);
    void RemoveRigidbody(Rigidbody& rigidbody);

    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                      const QueryFilter& filter);
    std::optional<RaycastHit> BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction,
                                      Quaternion orientation, float maxDistance,
                                      const QueryFilter& filter);
    /// Non-dynamic bodies to their Transforms, teleported dynamic bodies to theirs.
    void SyncTransforms();

    btDiscreteDynamicsWorld& World();
    btRigidBody* BodyOf(const Rigidbody& rigidbody) const;
    btCollisionObject* ObjectOf(const Collider& collider) const;
    /// Actions (a btRaycastVehicle) step inside the world and move with it to a new scene's.
    /// Remove one before its chassis Rigidbody goes: the last body takes the world with it.
    void AddAction(btActionInterface* action);
    void RemoveAction(btActionInterface* action);

    size_t BodyCount() const { return bodies.size(); }

private:
    static void StepEngine(Engine& engine);
    static void DropIfEmpty(Engine& engine);
    void Step(float dt);
    void EnsureWorld();
    void ApplyWorldSettings();

    // Where colliders live (PhysicsSystem.cpp).
    Rigidbody* OwnerOf(const Collider& collider) const;
    void Attach(Collider& collider);
    void Detach(Collider& collider);
    /// Detach, then Attach where the collider belongs now (if its object is still live).
    void Rehome(Collider& collider);
    PhysicsBody& Insert(std::unique_ptr<PhysicsBody> body);
    void Erase(PhysicsBody& body);

    // Transforms to bodies and back (PhysicsSync.cpp).
    void SyncAll(bool forStep);
    static btVector3 LinearFactorOf(const Rigidbody& rigidbody);
    static btVector3 AngularFactorOf(const Rigidbody& rigidbody);
    void SyncStandalone(PhysicsBody& body, std::vector<Collider*>& rehome);
    /// The Rigidbody's fields and its Transform (and, before a step, its pending moves).
    void SyncRigid(PhysicsBody& body, bool forStep);
    /// Whether the compound needs rebuilding; colliders that left it go to `rehome`.
    bool SyncChildren(PhysicsBody& body, std::vector<Collider*>& rehome);
    /// The child's place in the body's frame, from local transforms only (so a moving body
    /// does not look like a moving child); false when the collider left the body's subtree.
    bool ComputeChild(const PhysicsBody& body, Collider& collider, Vector3 topScale,
                      PhysicsBody::Child& out) const;
    void RebuildRigid(PhysicsBody& body);
    void ApplyRigidSettings(PhysicsBody& body);
    void ApplyGravity(PhysicsBody& body);
    void ApplyTriggerFlag(PhysicsBody& body);
    void PlaceStandalone(PhysicsBody& body, const PhysicsBody::Pose& pose, Vector3 center);
    void PlaceRigid(PhysicsBody& body, Vector3 position, Quaternion rotation, bool teleport);
    void ApplyDynamics(PhysicsBody& body, float dt);
    void WriteBack(PhysicsBody& body);

    Engine& engine;
    std::unique_ptr<PhysicsWorld> world;
    std::vector<std::unique_ptr<PhysicsBody>> bodies;  ///< in creation order
    std::vector<btActionInterface*> actions;
    TriggerTracker triggers;
    uint64_t nextSerial = 0;
    size_t registered = 0;  ///< colliders and Rigidbodies in this engine's physics
    bool stepping = false;
    uint64_t matrixVersion = 0;
    btVector3 gravity{0, 0, 0};
    uint64_t querySyncFrame = ~0ull;  ///< frame of the last sync a query made
    Engine::HookId stepHook = 0;
    SubscriptionId sceneSubscription = 0;
};

}  // namespace platform
