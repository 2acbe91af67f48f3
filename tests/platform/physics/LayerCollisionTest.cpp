/*
 * Checks that the layer collision matrix reads the same from both sides and that the simulation
 * obeys it. Boxes are dropped on a road block, or placed inside a trigger, while pairs of layers
 * are switched on and off; the height or the trigger count then tells whether the pair met. The
 * matrix is global, so it is reset between cases here and after each test by the fixture.
 */
#include "PhysicsFixture.h"

namespace {

using namespace platform;
using physics_test::CAR_LAYER;
using physics_test::ROAD_LAYER;
using physics_test::SCENERY_LAYER;

class LayerCollisionTest : public physics_test::PhysicsFixture {};

TEST_F(LayerCollisionTest, TheMatrixIsSymmetricAndResets) {
    Physics::IgnoreLayerCollision(CAR_LAYER, SCENERY_LAYER);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(SCENERY_LAYER, CAR_LAYER));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(CAR_LAYER, ROAD_LAYER));
    EXPECT_EQ(Physics::GetLayerCollisionMask(CAR_LAYER), ~Layers::MaskOf(SCENERY_LAYER));
    Physics::IgnoreLayerCollision(CAR_LAYER, SCENERY_LAYER, false);
    EXPECT_EQ(Physics::GetLayerCollisionMask(SCENERY_LAYER), Layers::ALL);
    // A layer can also ignore itself, and the reset has to clear that entry too.
    Physics::IgnoreLayerCollision(CAR_LAYER, CAR_LAYER);
    Physics::ResetLayerCollisions();
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(CAR_LAYER, CAR_LAYER));
    // Layer numbers outside the valid range answer false.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(-1, 40));
}

TEST_F(LayerCollisionTest, IgnoredLayersPassThroughEachOtherOthersCollide) {
    struct Case {
        int bodyLayer;
        bool ignoreCarRoad;
        bool restsOnRoad;
    };
    // The third case is the control: the car and road pair is ignored, but a scenery box must
    // still land.
    const Case cases[] = {
        {CAR_LAYER, false, true},
        {CAR_LAYER, true, false},
        {SCENERY_LAYER, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "layer " << c.bodyLayer << " ignore " << c.ignoreCarRoad);
        Physics::ResetLayerCollisions();
        Physics::IgnoreLayerCollision(CAR_LAYER, ROAD_LAYER, c.ignoreCarRoad);
        BoxCollider* road = RoadBlock(0);
        Rigidbody* box = DynamicBox("Box", {0, 1, 0}, c.bodyLayer);
        sim.Simulate(1);
        // A resting unit box has its centre at 0.5, while one that falls freely for a second ends
        // near -3.9.
        EXPECT_EQ(box->transform().position().y > 0.4f, c.restsOnRoad);
        GameObject::Destroy(&road->gameObject());
        GameObject::Destroy(&box->gameObject());
        // A step between cases lets the removal take effect before new objects are built in the
        // same place.
        sim.Step();
    }
}

TEST_F(LayerCollisionTest, ChangesAtRunTimeTakeEffectAtTheNextStep) {
    RoadBlock(0);
    Rigidbody* box = DynamicBox("Box", {0, 1, 0}, CAR_LAYER);
    sim.Simulate(1);
    ASSERT_NEAR(box->transform().position().y, 0.5f, 0.02f);
    // The box already rests on the road, so the change must also reach a pair in contact. Half a
    // second of falling takes it from 0.5 to about -0.7.
    Physics::IgnoreLayerCollision(CAR_LAYER, ROAD_LAYER);
    sim.Simulate(0.5);
    EXPECT_LT(box->transform().position().y, 0);
    box->transform().SetPosition({0, 1, 0});
    // Without this the box would start its second drop at the roughly 4.9 m/s gained while
    // falling.
    box->SetVelocity({});
    box->gameObject().layer = SCENERY_LAYER;  // the object moves to a layer that collides
    sim.Simulate(1);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
}

TEST_F(LayerCollisionTest, TriggersFollowTheMatrixToo) {
    // Without gravity the car stays inside the gate for the whole test.
    Physics::SetGravity({0, 0, 0});
    struct Log : Component {
        int enters = 0;
        void OnTriggerEnter(Collider&) override { ++enters; }
    };
    BoxCollider* gate = StaticBox("Gate", {0, 0, 0}, {4, 4, 4}, SCENERY_LAYER, true);
    auto* log = gate->gameObject().AddComponent<Log>();
    Physics::IgnoreLayerCollision(CAR_LAYER, SCENERY_LAYER);
    DynamicBox("Car", {0, 0, 0}, CAR_LAYER);
    sim.Step(3);
    EXPECT_EQ(log->enters, 0);
    // The car has been inside all along, so lifting the ignore must count as one entry, not one
    // per step.
    Physics::IgnoreLayerCollision(CAR_LAYER, SCENERY_LAYER, false);
    sim.Step(3);
    EXPECT_EQ(log->enters, 1);
}

}  // namespace
