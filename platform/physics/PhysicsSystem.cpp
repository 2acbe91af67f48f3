/*
 * Keeps one physics system per engine in a process-wide list and runs it from the engine's
 * fixed-step hook. A step copies Transforms into bodies, simulates, copies the results back and
 * then reports triggers. Attach decides where a collider lives: a solid box below a registered
 * Rigidbody becomes a child of that body's compound, and other colliders get a body of their own;
 * Rehome repeats the choice when its grounds change. Removals end in DropIfEmpty, which may delete
 * the system, so members must not be used after it.
 */
#include "platform/physics/PhysicsSystem.h"

#include "platform/engine/Assert.h"
#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace platform {
namespace {

// The engine pointer is just the lookup key. The system sits behind a unique_ptr, so its address
// stays the same when the list grows or shrinks.
struct Entry {
    const Engine* engine;
    std::unique_ptr<PhysicsSystem> system;
};

std::vector<Entry>& Systems() {
    // Never destroyed: an engine that outlives static destruction may still ask.
    static auto* systems = new std::vector<Entry>();
    return *systems;
}

}  // namespace

PhysicsSystem* PhysicsSystem::Find(const Engine& engine) {
    for (Entry& e : Systems())
        if (e.engine == &engine) return e.system.get();
    return nullptr;
}

PhysicsSystem& PhysicsSystem::Get(Engine& engine) {
    if (PhysicsSystem* found = Find(engine)) return *found;
    Systems().push_back({&engine, std::make_unique<PhysicsSystem>(engine)});
    return *Systems().back().system;
}

void PhysicsSystem::DropIfEmpty(Engine& engine) {
    auto& systems = Systems();
    auto it = std::find_if(systems.begin(), systems.end(),
                           [&](const Entry& e) { return e.engine == &engine; });
    // During a step a trigger handler may remove the last collider. The system must outlive that
    // call, so StepEngine tries again once Step has returned.
    if (it == systems.end() || it->system->registered > 0 || it->system->stepping) return;
    // Moved out first, so that the destructor runs when the list no longer has the entry and Find
    // already returns null.
    auto doomed = std::move(it->system);
    systems.erase(it);
}

PhysicsSystem::PhysicsSystem(Engine& owner)
    : engine(owner),
      matrixVersion(Physics::LayerCollisionVersion()),
      gravity(ToBullet(Physics::gravity())) {
    // The hook captures the engine rather than `this` and looks the system up when it runs,
    // because StepEngine may delete the system at its end.
    stepHook = engine.AddHook(EnginePhase::FixedStep, [&owner] { StepEngine(owner); });
    sceneSubscription = engine.scenes.sceneLoaded.Subscribe([this](std::string) { EnsureWorld(); });
    // From here on `world` is never null, which RemoveAction, Insert and Erase rely on.
    EnsureWorld();
}

PhysicsSystem::~PhysicsSystem() {
    engine.scenes.sceneLoaded.Unsubscribe(sceneSubscription);
    engine.RemoveHook(stepHook);
    // Actions go before the bodies they may refer to. Both must leave by hand: `bodies` is
    // declared after `world` and so destroyed first, which would leave the world with pointers to
    // freed bodies.
    for (btActionInterface* action : actions)
        world->dynamics().removeAction(action);
    for (auto& body : bodies)
        world->Remove(*body);
}

void PhysicsSystem::StepEngine(Engine& engine) {
    PhysicsSystem* system = Find(engine);
    if (!system) return;
    system->Step(engine.time.fixedDeltaTime);
    DropIfEmpty(engine);
}

void PhysicsSystem::EnsureWorld() {
    const Scene* active = &engine.scenes.ActiveScene();
    // The scene's address identifies the world, so repeated calls for the same scene return at
    // once.
    if (world && world->scene() == active) return;
    auto fresh = std::make_unique<PhysicsWorld>(active, gravity);
    if (world) {
        for (btActionInterface* action : actions)
            world->dynamics().removeAction(action);
        for (auto& body : bodies)
            world->Remove(*body);
    }
    // This destroys the old world, which is why actions and bodies were taken out above. The body
    // objects themselves carry over, and with them their shapes and velocities.
    world = std::move(fresh);
    for (auto& body : bodies) {
        world->Add(*body);
        // Bullet hands its world gravity to dynamic bodies as they are added, so bodies with their
        // own setting need it applied again.
        if (body->kind == PhysicsBody::Kind::Rigid) ApplyGravity(*body);
    }
    for (btActionInterface* action : actions)
        world->dynamics().addAction(action);
}

void PhysicsSystem::ApplyWorldSettings() {
    const btVector3 wanted = ToBullet(Physics::gravity());
    // Bullet's setGravity passes over bodies flagged BT_DISABLE_WORLD_GRAVITY, so those with
    // useGravity off keep zero. The member is updated too, since ApplyGravity and new worlds read
    // it.
    if (wanted != gravity) {
        gravity = wanted;
        world->dynamics().setGravity(gravity);
    }
    const uint64_t version = Physics::LayerCollisionVersion();
    // Comparing a counter avoids refiltering the bodies in steps where the layer matrix did not
    // change.
    if (version != matrixVersion) {
        matrixVersion = version;
        for (auto& body : bodies)
            world->Refilter(*body);
    }
}

void PhysicsSystem::Step(float dt) {
    KV_PROFILE_SCOPE("Physics::Step");
    stepping = true;
    EnsureWorld();
    ApplyWorldSettings();
    {
        KV_PROFILE_SCOPE("Physics::SyncIn");
        SyncAll(true);
        // Runs after SyncAll has finished, rehoming included, so velocities are adjusted on the
        // final bodies and with the current mass, factors and kinematic state.
        for (auto& body : bodies)
            if (body->IsDynamic()) ApplyDynamics(*body, dt);
    }
    // Zero substeps makes Bullet advance by exactly dt in one go. With substeps it would save up
    // leftover time and interpolate, and the poses read below would no longer match this step.
    world->dynamics().stepSimulation(dt, 0, dt);
    {
        KV_PROFILE_SCOPE("Physics::SyncOut");
        for (auto& body : bodies)
            if (body->kind == PhysicsBody::Kind::Rigid) WriteBack(*body);
        // Bullet leaves moved bodies' broadphase boxes where the step began; casts need them
        // where the bodies are now.
        world->dynamics().updateAabbs();
    }
    // Handlers run after WriteBack and so see the new Transforms. `stepping` is still true, which
    // keeps the system alive if they disable its last collider.
    triggers.Update(*world->dynamics().getDispatcher());
    stepping = false;
}

void PhysicsSystem::SyncTransforms() {
    KV_PROFILE_SCOPE("Physics::SyncTransforms");
    EnsureWorld();
    SyncAll(false);
}

void PhysicsSystem::SyncAll(bool forStep) {
    // Moves between bodies wait until the walk is over: they add and remove bodies.
    std::vector<Collider*> rehome;
    // Rebuilding a compound takes a body out of the world and back but leaves `bodies` unchanged,
    // so the walk stays valid.
    for (size_t i = 0; i < bodies.size(); ++i) {
        PhysicsBody& body = *bodies[i];
        if (body.kind == PhysicsBody::Kind::Rigid) {
            SyncRigid(body, forStep);
            if (SyncChildren(body, rehome)) RebuildRigid(body);
        } else {
            SyncStandalone(body, rehome);
        }
    }
    for (Collider* c : rehome)
        Rehome(*c);
}

void PhysicsSystem::AddCollider(Collider& collider) {
    // A serial of 0 means not registered, and numbering starts at 1. That makes a second add or
    // remove harmless, and a collider enabled again gets a fresh serial.
    if (collider.serial != 0) return;
    EnsureWorld();
    collider.serial = ++nextSerial;
    ++registered;
    Attach(collider);
}

void PhysicsSystem::RemoveCollider(Collider& collider) {
    if (collider.serial == 0) return;
    // Taken before Detach, but reported after the collider is fully unregistered, so a handler
    // that enables it again goes through a normal AddCollider.
    const std::vector<TriggerTracker::Leaving> exits = triggers.Take(collider);
    Detach(collider);
    collider.serial = 0;
    --registered;
    // An exit handler may disable the last other collider, which ends this system at once.
    Engine& owner = engine;
    TriggerTracker::ReportExits(exits);
    // Static and looked up by engine, so this call works even if a handler has already ended the
    // system.
    DropIfEmpty(owner);
}

void PhysicsSystem::AddRigidbody(Rigidbody& rigidbody) {
    if (rigidbody.body) return;
    EnsureWorld();
    ++registered;
    // The settings are copied up front, so the first ApplyRigidSettings finds no difference and
    // does not take the body out again.
    auto owned = std::make_unique<PhysicsBody>(PhysicsBody::Kind::Rigid);
    PhysicsBody& body = *owned;
    body.rigidbody = &rigidbody;
    body.layer = rigidbody.gameObject().layer;
    body.kinematic = rigidbody.isKinematic;
    body.mass = rigidbody.mass;
    body.useGravity = rigidbody.useGravity;
    body.centerOfMass = rigidbody.centerOfMass;
    body.linearFactor = LinearFactorOf(rigidbody);
    body.angularFactor = AngularFactorOf(rigidbody);
    body.BuildCompound();
    body.ApplyMass();
    // Must be set before the loop at the end: OwnerOf passes over Rigidbodies without a body, so
    // the colliders below would not find this one.
    rigidbody.body = &body;
    const PhysicsBody::Pose pose = PhysicsBody::Pose::Of(rigidbody.transform());
    PlaceRigid(body, pose.position, pose.rotation, true);
    // Without these the first SyncRigid would take the starting pose for a script's move and
    // teleport the body.
    body.writtenLocalPosition = rigidbody.transform().localPosition;
    body.writtenLocalRotation = rigidbody.transform().localRotation;
    Insert(std::move(owned));
    ApplyGravity(body);
    // Colliders already in the subtree now belong to this body (unless a nearer one owns them).
    for (Collider* c : rigidbody.gameObject().GetComponentsInChildren<Collider>(true))
        if (c->serial != 0 && c->body != &body && OwnerOf(*c) == &rigidbody) Rehome(*c);
}

void PhysicsSystem::RemoveRigidbody(Rigidbody& rigidbody) {
    PhysicsBody* body = rigidbody.body;
    if (!body) return;
    std::vector<Collider*> orphans;
    // The links are cleared by hand because the shared body is about to be freed; Detach then
    // returns at once for these colliders.
    for (const PhysicsBody::Child& child : body->children) {
        child.collider->body = nullptr;
        child.collider->childIndex = -1;
        orphans.push_back(child.collider);
    }
    // Followers have bodies of their own but name this Rigidbody as owner. They are gathered
    // first, as Rehome changes `bodies`.
    for (auto& other : bodies)
        if (other->kind == PhysicsBody::Kind::Follower && other->rigidbody == &rigidbody)
            orphans.push_back(other->collider);
    // Cleared before rehoming, so that OwnerOf looks past this Rigidbody to one further up, or
    // finds none and the collider becomes static.
    rigidbody.body = nullptr;
    Erase(*body);
    for (Collider* c : orphans)
        Rehome(*c);
    --registered;
    DropIfEmpty(engine);  // may end this system: nothing after it
}

// Starts at the collider's own object and goes up, so the nearest registered Rigidbody wins.
Rigidbody* PhysicsSystem::OwnerOf(const Collider& collider) const {
    for (const Transform* t = &collider.transform(); t; t = t->parent())
        for (const auto& component : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(component.get()); rb && rb->body) return rb;
    return nullptr;
}

void PhysicsSystem::Attach(Collider& collider) {
    Rigidbody* owner = OwnerOf(collider);
    const ColliderShape shape = collider.Shape();
    if (owner && !collider.isTrigger && shape.kind == ColliderShape::Kind::Box) {
        PhysicsBody& body = *owner->body;
        // The empty key and placement are filled in by ComputeChild during RebuildRigid.
        body.children.push_back({&collider, {}, {}, {}});
        collider.body = &body;
        RebuildRigid(body);
        return;
    }
    // A trigger or a shape other than a box stays out of the compound even below a Rigidbody; as a
    // Follower it is placed from its Transform at each sync.
    auto owned = std::make_unique<PhysicsBody>(owner ? PhysicsBody::Kind::Follower
                                                     : PhysicsBody::Kind::Static);
    PhysicsBody& body = *owned;
    body.collider = &collider;
    body.rigidbody = owner;
    body.layer = collider.gameObject().layer;
    const PhysicsBody::Pose pose = PhysicsBody::Pose::Of(collider.transform());
    body.BuildStandaloneShape(shape, pose.scale);
    body.trigger = collider.isTrigger;
    ApplyTriggerFlag(body);
    PlaceStandalone(body, pose, shape.center);
    collider.body = &body;
    collider.childIndex = -1;
    Insert(std::move(owned));
}

// A collider without a body is left as it is. Losing its last child does not end a Rigidbody's
// body, whereas a standalone body goes with its collider.
void PhysicsSystem::Detach(Collider& collider) {
    PhysicsBody* body = collider.body;
    if (!body) return;
    collider.body = nullptr;
    if (body->kind == PhysicsBody::Kind::Rigid) {
        std::erase_if(body->children,
                      [&](const PhysicsBody::Child& c) { return c.collider == &collider; });
        collider.childIndex = -1;
        RebuildRigid(*body);
        return;
    }
    Erase(*body);
}

void PhysicsSystem::Rehome(Collider& collider) {
    Detach(collider);
    // A subtree on its way out (deactivated or destroyed) waits homeless for its OnDisable.
    const GameObject& object = collider.gameObject();
    // A homeless collider keeps its serial, so the later RemoveCollider still counts it out.
    if (collider.serial == 0 || object.IsDestroyed() || !object.ActiveInHierarchy()) return;
    Attach(collider);
}

PhysicsBody& PhysicsSystem::Insert(std::unique_ptr<PhysicsBody> owned) {
    PhysicsBody& body = *owned;
    bodies.push_back(std::move(owned));
    world->Add(body);
    return body;
}

void PhysicsSystem::Erase(PhysicsBody& body) {
    // Has to come first, since the erase frees the body and leaves the reference dangling.
    world->Remove(body);
    std::erase_if(bodies, [&](const auto& owned) { return owned.get() == &body; });
}

// The reference holds until the active scene changes, when EnsureWorld replaces the world, so ask
// again rather than store it.
btDiscreteDynamicsWorld& PhysicsSystem::World() {
    EnsureWorld();
    return world->dynamics();
}

btRigidBody* PhysicsSystem::BodyOf(const Rigidbody& rigidbody) const {
    return rigidbody.body ? rigidbody.body->object.get() : nullptr;
}

// Boxes in one compound share their Rigidbody's object, so different colliders can return the same
// pointer.
btCollisionObject* PhysicsSystem::ObjectOf(const Collider& collider) const {
    return collider.body ? collider.body->object.get() : nullptr;
}

void PhysicsSystem::AddAction(btActionInterface* action) {
    EnsureWorld();
    // A duplicate would make Bullet run the action twice per step. The list holds plain pointers,
    // so the caller keeps ownership.
    if (std::find(actions.begin(), actions.end(), action) != actions.end()) return;
    actions.push_back(action);
    world->dynamics().addAction(action);
}

void PhysicsSystem::RemoveAction(btActionInterface* action) {
    auto it = std::find(actions.begin(), actions.end(), action);
    if (it == actions.end()) return;
    actions.erase(it);
    world->dynamics().removeAction(action);
}

}  // namespace platform
