/*
 * Keeps one set of gravity and layer collision settings for the whole process and forwards queries
 * to the physics system of an engine. The settings live in a single static object, so a change
 * reaches every engine. Calls without an engine argument resolve the current one and then take the
 * same path as those that name it. An engine without a physics system yields no hit, a count of
 * zero, or no action.
 */
#include "platform/physics/Physics.h"

#include "platform/engine/Assert.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsSystem.h"

#include <array>

namespace platform {
namespace {

struct Settings {
    Vector3 gravity{0, -9.81f, 0};
    // Row i is the mask of layers that layer i collides with. The matrix is kept symmetric, since
    // PhysicsBody::ShouldPair looks up only one of the two rows.
    std::array<uint32_t, Layers::COUNT> collides = Everything();
    uint64_t version = 1;

    static std::array<uint32_t, Layers::COUNT> Everything() {
        std::array<uint32_t, Layers::COUNT> all{};
        all.fill(Layers::ALL);
        return all;
    }
};

// Built on first use, so no other static's initialisation order matters.
Settings& Shared() {
    static Settings settings;
    return settings;
}

bool ValidLayer(int layer) {
    return layer >= 0 && layer < Layers::COUNT;
}

Engine& CurrentEngine() {
    Engine* engine = Engine::Current();
    KV_ASSERT(engine, "physics queries need an engine");
    return *engine;
}

}  // namespace

Vector3 Physics::gravity() {
    return Shared().gravity;
}

void Physics::SetGravity(Vector3 value) {
    Shared().gravity = value;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // A layer out of range leaves the matrix and its version untouched.
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return;
    Settings& s = Shared();
    auto& a = s.collides[static_cast<size_t>(layerA)];
    auto& b = s.collides[static_cast<size_t>(layerB)];
    if (ignore) {
        // Both rows change together: ignoring layers 3 and 5 clears layer 5 in row 3 and layer 3
        // in row 5. With equal layers, a and b are the same row and the second step changes
        // nothing.
        a &= ~Layers::MaskOf(layerB);
        b &= ~Layers::MaskOf(layerA);
    } else {
        a |= Layers::MaskOf(layerB);
        b |= Layers::MaskOf(layerA);
    }
    // Counts calls rather than real changes, so setting a pair to the state it already has also
    // raises the version.
    ++s.version;
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    // An invalid layer counts as not ignored here, while GetLayerCollisionMask gives it an empty
    // mask.
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return (Shared().collides[static_cast<size_t>(layerA)] & Layers::MaskOf(layerB)) == 0;
}

uint32_t Physics::GetLayerCollisionMask(int layer) {
    return ValidLayer(layer) ? Shared().collides[static_cast<size_t>(layer)] : 0;
}

void Physics::ResetLayerCollisions() {
    Shared().collides = Settings::Everything();
    ++Shared().version;
}

uint64_t Physics::LayerCollisionVersion() {
    return Shared().version;
}

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                           uint32_t layerMask, QueryTriggers triggers) {
    return Raycast(CurrentEngine(), origin, direction, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> Physics::Raycast(Engine& engine, Vector3 origin, Vector3 direction,
                                           float maxDistance, uint32_t layerMask,
                                           QueryTriggers triggers) {
    PhysicsSystem* physics = PhysicsSystem::Find(engine);
    if (!physics) return std::nullopt;
    // The null in the filter means that no Rigidbody is left out of the cast.
    return physics->Raycast(origin, direction, maxDistance, {layerMask, triggers, nullptr});
}

std::optional<RaycastHit> Physics::BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction,
                                           Quaternion orientation, float maxDistance,
                                           uint32_t layerMask, QueryTriggers triggers) {
    return BoxCast(CurrentEngine(), center, halfExtents, direction, orientation, maxDistance,
                   layerMask, triggers);
}

std::optional<RaycastHit> Physics::BoxCast(Engine& engine, Vector3 center, Vector3 halfExtents,
                                           Vector3 direction, Quaternion orientation,
                                           float maxDistance, uint32_t layerMask,
                                           QueryTriggers triggers) {
    PhysicsSystem* physics = PhysicsSystem::Find(engine);
    if (!physics) return std::nullopt;
    return physics->BoxCast(center, halfExtents, direction, orientation, maxDistance,
                            {layerMask, triggers, nullptr});
}

size_t Physics::BodyCount(Engine& engine) {
    const PhysicsSystem* physics = PhysicsSystem::Find(engine);
    return physics ? physics->BodyCount() : 0;
}

void Physics::SyncTransforms() {
    SyncTransforms(CurrentEngine());
}

void Physics::SyncTransforms(Engine& engine) {
    if (PhysicsSystem* physics = PhysicsSystem::Find(engine)) physics->SyncTransforms();
}

}  // namespace platform
