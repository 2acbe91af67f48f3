/*
 * Pins down what ray and box casts report: the nearest collider, its object and body, the contact
 * point, the surface normal and the distance travelled. Tests build a small static scene, step the
 * simulation so that the physics world knows the colliders, and then cast against positions worked
 * out by hand. Further tests cover what a cast leaves out, by layer mask, trigger setting, reach
 * or starting point, and when moved colliders become visible to casts. Box sizes are full extents
 * on colliders but half extents in casts, which matters when checking the expected distances.
 */
#include "PhysicsFixture.h"

#include "platform/physics/MeshCollider.h"

#include <cmath>

namespace {

using namespace platform;
using physics_test::ROAD_LAYER;
using physics_test::SCENERY_LAYER;

class PhysicsQueryTest : public physics_test::PhysicsFixture {};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(PhysicsQueryTest, ARayDownHitsTheRoadTopWithItsPointNormalAndObject) {
    BoxCollider* road = RoadBlock(0);
    road->gameObject().tag = "Road";
    sim.Step();
    // The mask lookup by name works because the fixture names the layers before the test body
    // runs.
    const auto hit = Physics::Raycast({1, 5, 20}, {0, -1, 0}, 10, Layers::GetMask("Road"));
    ASSERT_TRUE(hit);
    ExpectNear(hit->point, {1, 0, 20});
    ExpectNear(hit->normal, {0, 1, 0});
    EXPECT_NEAR(hit->distance, 5, 1e-3);
    EXPECT_EQ(hit->collider, road);
    EXPECT_EQ(hit->gameObject, &road->gameObject());
    EXPECT_TRUE(hit->gameObject->CompareTag("Road"));
    // A static box has no Rigidbody, so the hit carries a null one.
    EXPECT_EQ(hit->rigidbody, nullptr);
}

TEST_F(PhysicsQueryTest, ASideRayReportsTheFaceItMeets) {
    RoadBlock(0);
    sim.Step();
    // The block is 10 wide, so its left face is at x = -5, 15 units from the start.
    const auto hit = Physics::Raycast({-20, -0.5f, 10}, {1, 0, 0});
    ASSERT_TRUE(hit);
    ExpectNear(hit->point, {-5, -0.5f, 10});
    ExpectNear(hit->normal, {-1, 0, 0});
    EXPECT_NEAR(hit->distance, 15, 1e-3);
}

TEST_F(PhysicsQueryTest, ABoxCastDownStopsOnTheRoad) {
    BoxCollider* road = RoadBlock(0);
    sim.Step();
    // The respawn search: a 2 x 2 x 4 box from high above, straight down.
    const auto hit = Physics::BoxCast({0, 40, 30}, {1, 1, 2}, {0, -1, 0}, Quaternion::Identity(),
                                      50, Layers::GetMask("Road"));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, road);
    EXPECT_NEAR(hit->point.y, 0, 1e-2);
    ExpectNear(hit->normal, {0, 1, 0}, 1e-2f);
    EXPECT_NEAR(hit->distance, 39, 1e-2);  // the box's bottom travelled from 39 to 0
}

TEST_F(PhysicsQueryTest, ATurnedBoxCastReachesFurtherWithItsLongSideDown) {
    RoadBlock(0);
    sim.Step();
    // Standing on end (turned 90 degrees about z), the box reaches 2 below its centre.
    const auto hit =
        Physics::BoxCast({0, 10, 0}, {2, 0.5f, 0.5f}, {0, -1, 0}, Quaternion::Euler(0, 0, 90), 20);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 8, 1e-2);
}

TEST_F(PhysicsQueryTest, AMaskWithoutTheRoadLayerMissesAndFindsWhatLiesBelow) {
    RoadBlock(0);
    // The top of the ground is at y = -9.5. From y = 5 a reach of 10 ends at -5 for the ray and -6
    // for the bottom of the box, so both miss until the reach is raised to 100.
    BoxCollider* ground = StaticBox("Ground", {0, -10, 0}, {50, 1, 200}, SCENERY_LAYER);
    sim.Step();
    const uint32_t sceneryOnly = Layers::GetMask("Scenery");
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, sceneryOnly));
    EXPECT_FALSE(Physics::BoxCast({0, 5, 0}, {1, 1, 1}, {0, -1, 0}, Quaternion::Identity(), 10,
                                  sceneryOnly));
    const auto far = Physics::Raycast({0, 5, 0}, {0, -1, 0}, 100, sceneryOnly);
    ASSERT_TRUE(far);
    EXPECT_EQ(far->collider, ground);
    const auto boxFar = Physics::BoxCast({0, 5, 0}, {1, 1, 1}, {0, -1, 0}, Quaternion::Identity(),
                                         100, sceneryOnly);
    ASSERT_TRUE(boxFar);
    EXPECT_EQ(boxFar->collider, ground);
}

TEST_F(PhysicsQueryTest, TriggersAreLeftOutUnlessTheCastAsksForThem) {
    BoxCollider* road = RoadBlock(0);
    // The gate fills y from 0 to 4 above the road, so a cast from above meets it first. It sits on
    // layer 0, which leaves its trigger flag as the only reason to skip it.
    BoxCollider* gate = StaticBox("Gate", {0, 2, 0}, {10, 4, 1}, 0, true);
    sim.Step();
    const auto ray = Physics::Raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(ray);
    EXPECT_EQ(ray->collider, road);
    const auto box = Physics::BoxCast({0, 10, 0}, {0.2f, 0.2f, 0.2f}, {0, -1, 0});
    ASSERT_TRUE(box);
    EXPECT_EQ(box->collider, road);
    // The trigger option comes last in the parameter list, so distance and mask have to be spelled
    // out as well.
    const auto rayWithTriggers = Physics::Raycast(
        {0, 10, 0}, {0, -1, 0}, Physics::INFINITE_DISTANCE, Layers::ALL, QueryTriggers::Collide);
    ASSERT_TRUE(rayWithTriggers);
    EXPECT_EQ(rayWithTriggers->collider, gate);
    const auto boxWithTriggers =
        Physics::BoxCast({0, 10, 0}, {0.2f, 0.2f, 0.2f}, {0, -1, 0}, Quaternion::Identity(),
                         Physics::INFINITE_DISTANCE, Layers::ALL, QueryTriggers::Collide);
    ASSERT_TRUE(boxWithTriggers);
    EXPECT_EQ(boxWithTriggers->collider, gate);
}

TEST_F(PhysicsQueryTest, TheIgnoreRaycastLayerIsLeftOutByDefault) {
    StaticBox("Hidden", {0, 0, 0}, {2, 2, 2}, Layers::NameToLayer("Ignore Raycast"));
    sim.Step();
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
    // Asking for all layers brings the box back, so the default mask is narrower than Layers::ALL.
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, Layers::ALL));
}

TEST_F(PhysicsQueryTest, CastsMissWhatIsOutOfReachBehindOrInsideThem) {
    RoadBlock(0);
    sim.Step();
    // The road top is 5 below the ray's start and 4 below the bottom of the box cast further down,
    // so reaches of 4.9 and 3.9 both stop 0.1 short.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 4.9f));    // too short
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, 1, 0}));           // pointing away
    EXPECT_FALSE(Physics::Raycast({0, -0.5f, 0}, {0, -1, 0}, 10));  // starts inside
    // A zero vector can't be normalised; the cast must report a miss, not a hit with invalid
    // numbers.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, 0, 0}));           // no direction
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 0));
    EXPECT_FALSE(Physics::BoxCast({0, 5, 0}, {1, 1, 1}, {0, -1, 0}, Quaternion::Identity(), 3.9f));
    EXPECT_FALSE(Physics::BoxCast({0, 0, 0}, {1, 1, 1}, {0, -1, 0}));  // starts in the road
}

TEST_F(PhysicsQueryTest, AnEndlessRayFarAlongTheRoadKeepsItsPrecision) {
    for (int i = 0; i < 30; ++i)
        RoadBlock(100.0f * static_cast<float>(i));
    sim.Step();
    // The ray drops 0.1 per unit of z, so it falls 0.5 over 5 units and lands at z = -5. Distance
    // is in world units, about 5.025, and not in multiples of the given direction, which would
    // give 5.
    const auto hit = Physics::Raycast({0, 0.5f, -10}, {0, -0.1f, 1});  // not unit length
    ASSERT_TRUE(hit);
    const float expected = std::sqrt(5.0f * 5.0f + 0.5f * 0.5f);  // meets y = 0 at z = -5
    EXPECT_NEAR(hit->distance, expected, 1e-3);
    ExpectNear(hit->point, {0, 0, -5});
}

TEST_F(PhysicsQueryTest, RaysFindEveryPointOfATriangleDeckIncludingItsSeam) {
    auto* object = GameObject::Create(sim.engine(), sim.engine().scenes.ActiveScene(), "Deck");
    object->layer = ROAD_LAYER;
    object->transform().localPosition = {0, 0, 50};
    auto* deck = object->AddComponent<MeshCollider>();
    // The quad is centred on its object, so with the object at z = 50 it covers x from -5 to 5 and
    // z from 0 to 100.
    deck->AddQuad({0, 0, 0}, 10, 100);
    sim.Step();
    // Along the diagonal where the two triangles meet, and near the corners.
    for (float t : {0.0f, 0.25f, 0.5f, 0.999f}) {
        // For t = 0.25 the ray starts above x = -2.5, z = 25. The value 0.999 stays just inside
        // the far corner.
        const Vector3 at{-5 + 10 * t, 3, 100 * t};
        const auto hit = Physics::Raycast(at, {0, -1, 0}, 5, Layers::GetMask("Road"));
        ASSERT_TRUE(hit) << "t = " << t;
        EXPECT_EQ(hit->collider, deck);
        EXPECT_NEAR(hit->point.y, 0, 1e-4);
        ExpectNear(hit->normal, {0, 1, 0});
    }
    // From below, the normal faces the ray.
    const auto under = Physics::Raycast({1, -3, 50}, {0, 1, 0}, 5);
    ASSERT_TRUE(under);
    ExpectNear(under->normal, {0, -1, 0});
}

TEST_F(PhysicsQueryTest, AHitOnABodyNamesThePartThatWasHit) {
    Rigidbody* car = DynamicBox("Car", {0, 5, 0});
    // With gravity off the body keeps its height during the step: it spans y from 4.5 to 5.5, and
    // the roof from 5.75 to 6.25.
    car->useGravity = false;
    auto* roof = GameObject::Create("Roof", &car->transform());
    roof->transform().localPosition = {0, 1, 0};
    auto* roofBox = roof->AddComponent<BoxCollider>();
    roofBox->size = {0.5f, 0.5f, 0.5f};
    auto* body = car->GetComponent<BoxCollider>();
    sim.Step();
    const auto top = Physics::Raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(top);
    EXPECT_EQ(top->collider, roofBox);
    EXPECT_EQ(top->gameObject, roof);
    // The roof has no Rigidbody of its own, so the hit names the one on its parent.
    EXPECT_EQ(top->rigidbody, car);
    EXPECT_NEAR(top->point.y, 6.25f, 1e-3);
    // At y = 5 the ray passes below the roof and can only meet the body.
    const auto side = Physics::Raycast({-10, 5, 0}, {1, 0, 0});
    ASSERT_TRUE(side);
    EXPECT_EQ(side->collider, body);
    const auto boxTop = Physics::BoxCast({0, 10, 0}, {0.1f, 0.1f, 0.1f}, {0, -1, 0});
    ASSERT_TRUE(boxTop);
    EXPECT_EQ(boxTop->collider, roofBox);
    // A part on a layer the mask leaves out lets the ray through to the body below it.
    roof->layer = SCENERY_LAYER;
    const auto masked =
        Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, ~Layers::MaskOf(SCENERY_LAYER));
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->collider, body);
}

TEST_F(PhysicsQueryTest, CastsSeeMovedCollidersFromTheNextFrameOrAfterASync) {
    BoxCollider* road = RoadBlock(0);
    sim.Step();
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10));  // the frame's first cast
    road->transform().localPosition = {0, -0.5f, 1000};
    // Later casts in a frame reuse the positions the first one saw, so the road is still found at
    // its old place.
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10));  // the same frame: not yet
    // A tick of zero length begins a new frame without advancing time, and the next cast picks up
    // the move.
    sim.engine().Tick(0);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10));
    EXPECT_TRUE(Physics::Raycast({0, 5, 1000}, {0, -1, 0}, 10));
    road->transform().localPosition = {0, -0.5f, 0};
    // Code that moves a collider and must cast against it in the same frame needs this call.
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10));
}

TEST_F(PhysicsQueryTest, ACastInAnEngineWithoutPhysicsFindsNothing) {
    // Nothing has added a collider or a body to this engine, so the overloads that take an engine
    // must return an empty result.
    EXPECT_FALSE(Physics::Raycast(sim.engine(), {0, 5, 0}, {0, -1, 0}));
    EXPECT_FALSE(Physics::BoxCast(sim.engine(), {0, 5, 0}, {1, 1, 1}, {0, -1, 0}));
}

}  // namespace
