#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/PhysicsBody.h"

namespace platform {
namespace {

// Bullet asks once, when two boxes first overlap; a change of the rules therefore refreshes
// the body's broadphase entry (Refilter).
class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override {
        const auto* a = PhysicsBody::Of(static_cast<btCollisionObject*>(proxy0->m_clientObject));
        const auto* b = PhysicsBody::Of(static_cast<btCollisionObject*>(proxy1->m_clientObject));
        if (!a || !b) return false;
        return PhysicsBody::ShouldPair(*a, *b);
    }
};

// Triggers leave Bullet's default filter group out, so a raw Bullet ray (a vehicle's wheel)
// passes through them just as our casts do.
constexpr int SOLID_GROUP = btBroadphaseProxy::DefaultFilter;
constexpr int TRIGGER_GROUP = btBroadphaseProxy::SensorTrigger;
constexpr int SOLID_MASK = btBroadphaseProxy::AllFilter;
constexpr int TRIGGER_MASK = btBroadphaseProxy::AllFilter & ~btBroadphaseProxy::DefaultFilter;

/// Bullet's default pools hold 4,096 contact manifolds and as many collision algorithms, made
/// and touched up front: 4.5 MB resident per world, where a race uses a few dozen. Past the
/// pool Bullet allocates one by one, so a smaller pool only costs speed beyond it.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

PhysicsWorld::PhysicsWorld(const Scene* scene, const btVector3& gravity)
    : owner(scene),
      filter(std::make_unique<PairFilter>()),
      configuration(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                      solver.get(), configuration.get())) {
    // Kinematic bodies meet static triggers on purpose; without the flag Bullet prints a
    // warning the first time.
    dispatcher->setDispatcherFlags(dispatcher->getDispatcherFlags() |
                                   btCollisionDispatcher::CD_STATIC_STATIC_REPORTED);
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    // Static boxes move only when we move them (UpdateBounds); the rest update each step.
    world->setForceUpdateAllAabbs(false);
    world->setGravity(gravity);
}

PhysicsWorld::~PhysicsWorld() {
    // Bodies belong to the system and must have been removed; actions likewise.
    for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i)
        world->removeCollisionObject(world->getCollisionObjectArray()[i]);
}

void PhysicsWorld::Add(PhysicsBody& body) {
    if (body.inWorld || !body.object) return;
    const bool trigger = body.trigger;
    world->addRigidBody(body.object.get(), trigger ? TRIGGER_GROUP : SOLID_GROUP,
                        trigger ? TRIGGER_MASK : SOLID_MASK);
    body.inWorld = true;
}

void PhysicsWorld::Remove(PhysicsBody& body) {
    if (!body.inWorld) return;
    world->removeRigidBody(body.object.get());
    body.inWorld = false;
}

void PhysicsWorld::Refilter(PhysicsBody& body) {
    if (!body.inWorld) return;
    // Group and mask live on the broadphase entry, so a re-add is the way to change them.
    Remove(body);
    Add(body);
}

void PhysicsWorld::UpdateBounds(PhysicsBody& body) {
    if (body.inWorld) world->updateSingleAabb(body.object.get());
}

}  // namespace platform
