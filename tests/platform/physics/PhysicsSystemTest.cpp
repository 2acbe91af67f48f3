// The Bullet side of the physics layer, which platform/vehicles builds on.
#include "PhysicsFixture.h"

#include "platform/engine/SceneManager.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsSystem.h"

#include <btBulletDynamicsCommon.h>

#include <set>

namespace {

using namespace platform;

class PhysicsSystemTest : public physics_test::PhysicsFixture {
protected:
    PhysicsSystem& System() { return PhysicsSystem::Get(sim.engine()); }
};

// Counts its calls; stands in for a vehicle.
class CountingAction : public btActionInterface {
public:
    // Bullet calls this once per simulation step of the world that holds the action, so the count
    // shows which steps reached it.
    void updateAction(btCollisionWorld*, btScalar) override { ++updates; }
    void debugDraw(btIDebugDraw*) override {}
    int updates = 0;
};

TEST_F(PhysicsSystemTest, EveryBulletObjectLeadsBackToItsCollidersAndObject) {
    BoxCollider* road = RoadBlock(0);
    BoxCollider* gate = StaticBox("Gate", {0, 1, 0}, {10, 2, 1}, 0, true);
    Rigidbody* car = DynamicBox("Car", {0, 3, 0});
    // The roof has a collider but no Rigidbody of its own, so it joins the car's body. That is why
    // the world holds three objects for four colliders.
    auto* roof = GameObject::Create("Roof", &car->transform());
    auto* roofBox = roof->AddComponent<BoxCollider>();
    sim.Step();
    btDiscreteDynamicsWorld& world = System().World();
    ASSERT_EQ(world.getNumCollisionObjects(), 3);
    std::set<const GameObject*> objects;
    for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
        const PhysicsBody* body = PhysicsBody::Of(world.getCollisionObjectArray()[i]);
        ASSERT_NE(body, nullptr);
        objects.insert(&body->Object());
    }
    EXPECT_EQ(objects, (std::set<const GameObject*>{&road->gameObject(), &gate->gameObject(),
                                                    &car->gameObject()}));
    // A single shape has no child parts, and Bullet reports -1 as the part index for it, so -1 has
    // to lead to the only collider.
    EXPECT_EQ(PhysicsBody::Of(System().ObjectOf(*road))->ColliderAt(-1), road);
    // The car's compound names each of its parts.
    btRigidBody* chassis = System().BodyOf(*car);
    ASSERT_NE(chassis, nullptr);
    EXPECT_EQ(System().ObjectOf(*roofBox), chassis);
    // The cast relies on the car having two colliders, which makes its shape a compound.
    const auto* compound = static_cast<const btCompoundShape*>(chassis->getCollisionShape());
    ASSERT_EQ(compound->getNumChildShapes(), 2);
    std::set<void*> parts;
    // The order of the parts is left open by comparing them as a set, but index i has to mean the
    // same part in the compound and in ColliderAt.
    for (int i = 0; i < 2; ++i) {
        parts.insert(compound->getChildShape(i)->getUserPointer());
        EXPECT_EQ(PhysicsBody::Of(chassis)->ColliderAt(i),
                  compound->getChildShape(i)->getUserPointer());
    }
    EXPECT_EQ(parts, (std::set<void*>{car->GetComponent<BoxCollider>(), roofBox}));
}

TEST_F(PhysicsSystemTest, ABareBulletRayPassesThroughTriggersAsWheelRaysMust) {
    BoxCollider* road = RoadBlock(0);
    StaticBox("PassThrough", {0, 2, 0}, {12, 6, 100}, 0, true);
    sim.Step();
    // The callback keeps Bullet's default filter, so the trigger, whose top at y = 5 lies above
    // the road, has to be passed over without help from the caller.
    btCollisionWorld::ClosestRayResultCallback ray({0, 10, 0}, {0, -10, 0});
    System().World().rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
    ASSERT_TRUE(ray.hasHit());
    EXPECT_EQ(ray.m_collisionObject, System().ObjectOf(*road));
    EXPECT_NEAR(ray.m_hitPointWorld.y(), 0, 1e-3);
}

TEST_F(PhysicsSystemTest, AnIgnoredBodyLetsTheCastThroughToTheRoad) {
    BoxCollider* road = RoadBlock(0);
    Rigidbody* car = DynamicBox("Car", {0, 2, 0});
    // Keeps the car hanging at y = 2, in the path of the casts, instead of falling to the road.
    car->useGravity = false;
    sim.Step();
    PhysicsSystem::QueryFilter filter;
    EXPECT_EQ(System().Raycast({0, 10, 0}, {0, -1, 0}, 20, filter)->rigidbody, car);
    // The road's top is 10 below the start, well within the range of 20, so it becomes the nearest
    // hit once the car is left out.
    filter.ignore = car;
    EXPECT_EQ(System().Raycast({0, 10, 0}, {0, -1, 0}, 20, filter)->collider, road);
    EXPECT_EQ(
        System()
            .BoxCast({0, 10, 0}, {0.1f, 0.1f, 0.1f}, {0, -1, 0}, Quaternion::Identity(), 20, filter)
            ->collider,
        road);
}

TEST_F(PhysicsSystemTest, ASceneLoadGivesAFreshWorldAndActionsMoveIntoIt) {
    sim.engine().scenes.Register("Next", [](Scene&) {});
    Rigidbody* kept = DynamicBox("Kept", {0, 2, 0});
    DontDestroyOnLoad(kept->gameObject());
    CountingAction action;
    System().AddAction(&action);
    sim.Step(2);
    EXPECT_EQ(action.updates, 2);
    // Only the address is kept, for the comparison below. The old world may be gone after the
    // load, so it must not be read through this pointer.
    const btDiscreteDynamicsWorld* before = &System().World();
    sim.engine().scenes.LoadScene("Next");
    sim.Step();  // the load happens at the end of this frame
    sim.Step(2);
    EXPECT_NE(&System().World(), before);
    // 2 steps before the load, 1 during it and 2 after make 5, so the move to the new world
    // neither skips nor repeats an update.
    EXPECT_EQ(action.updates, 5);
    // "Next" registers no objects, so the kept box is the only one left.
    EXPECT_EQ(System().World().getNumCollisionObjects(), 1);
    // The action is a local that dies before the fixture does, so it has to leave the world while
    // it still exists.
    System().RemoveAction(&action);
    sim.Step();
    EXPECT_EQ(action.updates, 5);
}

}  // namespace
