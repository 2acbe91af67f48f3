#pragma once
// The Bullet world of one scene: broadphase, dispatcher, solver and the pair filter. Internal
// to platform/physics.
#include <btBulletDynamicsCommon.h>

#include <memory>

namespace platform {

class PhysicsBody;
class Scene;

class PhysicsWorld {
public:
    PhysicsWorld(const Scene* scene, const btVector3& gravity);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    btDiscreteDynamicsWorld& dynamics() { return *world; }
    const btDiscreteDynamicsWorld& dynamics() const { return *world; }
    const Scene* scene() const { return owner; }

    void Add(PhysicsBody& body);
    void Remove(PhysicsBody& body);
    /// New pairs by the current filter rules (a layer or trigger change).
    void Refilter(PhysicsBody& body);
    /// Moves a non-dynamic body's broadphase box after its pose changed.
    void UpdateBounds(PhysicsBody& body);

private:
    const Scene* owner;
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
};

}  // namespace platform
