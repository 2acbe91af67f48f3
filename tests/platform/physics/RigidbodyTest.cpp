/*
 * Pins down how a Rigidbody moves: each test sets up boxes, steps the simulation and compares
 * transforms and velocities with values worked out by hand. The expected numbers rest on a fixed
 * step of 0.02 s. Mass, drag and the freeze flags are plain fields that reach the body on a later
 * sync, so tests that depend on them usually step once before they push the body. Many tests
 * switch gravity off so that only the push under test moves the box.
 */
#include "PhysicsFixture.h"

#include <cmath>

namespace {

using namespace platform;

class RigidbodyTest : public physics_test::PhysicsFixture {};

TEST_F(RigidbodyTest, ABoxFallsUnderGravityAndComesToRestOnTheRoad) {
    RoadBlock(0);
    Rigidbody* box = DynamicBox("Box", {0, 10, 0});
    sim.Simulate(0.5);
    // Free fall: 10 - g t^2 / 2 at t = 0.5 s, within the per-step integration error.
    EXPECT_NEAR(box->transform().position().y, 10 - 0.5f * 9.81f * 0.25f, 0.15f);
    // 25 steps each add 9.81 * 0.02, about 0.196, which makes 4.905. The tolerance is smaller than
    // one step's share, so a single step too many or too few fails here.
    EXPECT_NEAR(box->velocity().y, -9.81f * 0.5f, 0.05f);
    sim.Simulate(3);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);  // resting on the top at y = 0
    EXPECT_NEAR(box->velocity().Magnitude(), 0, 0.01f);
    EXPECT_NEAR(box->transform().position().x, 0, 1e-3f);
    EXPECT_LT(Quaternion::Angle(box->transform().rotation(), Quaternion::Identity()), 0.5f);
}

TEST_F(RigidbodyTest, FrozenAxesKeepTheirCoordinateWhateverPushesTheBody) {
    RoadBlock(0);
    Rigidbody* box = DynamicBox("Box", {0, 3, 0});
    box->freezePositionX = true;
    box->freezePositionZ = true;
    box->SetVelocity({5, 0, 5});  // before its first step: the freeze is not applied yet
    sim.Step();
    // The freeze is in force by now, so this push and the force below test it on a running body,
    // unlike the first one.
    box->SetVelocity({5, 0, -5});
    box->AddForce({500, 0, 500});
    // A ramp it lands on would push it sideways.
    StaticBox("Ramp", {0, 0.5f, 0}, {2, 0.2f, 2})->transform().localRotation =
        Quaternion::Euler(0, 0, 30);
    sim.Simulate(2);
    // Compared exactly, with no tolerance: a frozen coordinate must not drift even by rounding.
    EXPECT_EQ(box->transform().position().x, 0);
    EXPECT_EQ(box->transform().position().z, 0);
    EXPECT_EQ(box->velocity().x, 0);
    EXPECT_LT(box->transform().position().y, 3);  // y stays free: it fell
}

TEST_F(RigidbodyTest, FrozenRotationKeepsTheBodyUpright) {
    RoadBlock(0);
    Rigidbody* box = DynamicBox("Box", {0, 2, 0});
    box->freezeRotationX = box->freezeRotationY = box->freezeRotationZ = true;
    // Lets the freeze flags reach the body before the torque arrives.
    sim.Step();
    box->AddTorque({50, 20, 50}, ForceMode::Impulse);
    // Pushing 0.5 above the centre would tip the box as well as shift it. Only rotation is frozen,
    // so the box may still slide.
    box->AddForceAtPosition({0, 0, 100}, box->transform().position() + Vector3{0, 0.5f, 0});
    sim.Simulate(1);
    // Exact again: the rotation must not pick up the smallest error while the box is pushed and
    // lands.
    EXPECT_EQ(box->transform().rotation(), Quaternion::Identity());
    EXPECT_EQ(box->angularVelocity(), Vector3{});
}

TEST_F(RigidbodyTest, ForcesImpulsesAndVelocityChangesFollowTheirModes) {
    Physics::SetGravity({0, 0, 0});
    struct Case {
        ForceMode mode;
        float mass;
        float expectedSpeed;  ///< after one 0.02 s step with a push of 10
    };
    // A mass of 2 separates the modes that divide by mass from those that do not: the speeds are
    // 0.1, 0.2, 5 and 10, so no two modes can be mixed up unnoticed.
    const Case cases[] = {
        {ForceMode::Force, 2, 10.0f / 2 * 0.02f},
        {ForceMode::Acceleration, 2, 10.0f * 0.02f},
        {ForceMode::Impulse, 2, 10.0f / 2},
        {ForceMode::VelocityChange, 2, 10.0f},
    };
    float x = 0;
    for (const Case& c : cases) {
        // `x` grows before it is used, so the boxes stand at 10, 20, 30 and 40 and the earlier
        // ones, still flying along z, never meet a later one.
        Rigidbody* box = DynamicBox("Box", {x += 10, 0, 0});
        box->mass = c.mass;
        // The mass was set after creation, so it needs this step to be applied before the push.
        sim.Step();
        box->AddForce({0, 0, 10}, c.mode);
        sim.Step();
        EXPECT_NEAR(box->velocity().z, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST_F(RigidbodyTest, DragSlowsTheBodyEveryStep) {
    Physics::SetGravity({0, 0, 0});
    Rigidbody* box = DynamicBox("Box", {0, 0, 0});
    box->drag = 5;
    sim.Step();
    box->SetVelocity({0, 0, 10});
    sim.Step(10);
    // Each step multiplies the speed by 1 - 5 * 0.02 = 0.9, so ten steps leave about 3.487. Smooth
    // exponential decay would give about 3.679, far outside the tolerance.
    EXPECT_NEAR(box->velocity().z, 10 * std::pow(1 - 5 * 0.02f, 10.0f), 1e-3f);
}

TEST_F(RigidbodyTest, WithoutGravityABodyFloats) {
    Rigidbody* box = DynamicBox("Box", {0, 5, 0});
    box->useGravity = false;
    sim.Simulate(1);
    EXPECT_EQ(box->transform().position().y, 5);
    // Flipped on a body that has already been simulated, so the field has to be picked up at run
    // time and not just at creation.
    box->useGravity = true;
    sim.Simulate(0.2);
    EXPECT_LT(box->transform().position().y, 5);
}

TEST_F(RigidbodyTest, SettingTheTransformTeleportsADynamicBodyAndKeepsItsVelocity) {
    Physics::SetGravity({0, 0, 0});
    Rigidbody* box = DynamicBox("Box", {0, 0, 0});
    sim.Step();
    box->SetVelocity({0, 0, 1});
    box->transform().SetPosition({100, 0, 0});
    sim.Step();
    EXPECT_NEAR(box->transform().position().x, 100, 1e-5f);
    // One step at speed 1 covers 0.02, so the body moved on from the new place within the same
    // step and kept its velocity.
    EXPECT_NEAR(box->transform().position().z, 0.02f, 1e-5f);
    EXPECT_NEAR(box->position().x, 100, 1e-5f);
}

TEST_F(RigidbodyTest, AMoveMadeTogetherWithAMassChangeIsKept) {
    Physics::SetGravity({0, 0, 0});
    Rigidbody* box = DynamicBox("Box", {0, 0, 0});
    sim.Step();
    // Two changes now wait for the same sync. Re-applying the mass must not write the body's old
    // pose at x = 0 over this move.
    box->transform().SetPosition({50, 0, 0});
    box->mass = 800;  // re-applied on the next sync, together with the move
    sim.Step();
    EXPECT_NEAR(box->transform().position().x, 50, 1e-5f);
    EXPECT_NEAR(box->position().x, 50, 1e-5f);
}

TEST_F(RigidbodyTest, AKinematicBodyMovedByMovePositionPushesADynamicOne) {
    Physics::SetGravity({0, 0, 0});
    Rigidbody* pusher = DynamicBox("Pusher", {0, 0, 0});
    pusher->isKinematic = true;
    Rigidbody* ball = DynamicBox("Ball", {0, 0, 2});
    sim.Step();
    for (int i = 1; i <= 50; ++i) {
        // Each target is worked out from `i` instead of summed up, so rounding does not build up.
        // The last one is 50 * 0.05 = 2.5.
        pusher->MovePosition({0, 0, 0.05f * static_cast<float>(i)});
        sim.Step();
    }
    EXPECT_NEAR(pusher->transform().position().z, 2.5f, 1e-5f);
    EXPECT_NEAR(pusher->velocity().z, 2.5f, 1e-3f);   // 0.05 per 0.02 s
    // The pusher's front face ends at 2.5 + 0.5 = 3. The ball started at z = 2, so it can only be
    // beyond that if it was pushed.
    EXPECT_GT(ball->transform().position().z, 3.0f);  // pushed ahead of the pusher's face
    EXPECT_GT(ball->velocity().z, 0);
}

TEST_F(RigidbodyTest, TheKinematicSwitchStopsTheBodyAndReleasesItAtRest) {
    RoadBlock(0);
    Rigidbody* car = DynamicBox("Car", {0, 0.5f, 0});
    // Lets the car settle on the road first, so that the later checks see only the effect of the
    // switch.
    sim.Simulate(0.5);
    car->SetVelocity({0, 0, 20});
    sim.Step();
    car->isKinematic = true;
    sim.Step(5);
    const Vector3 stopped = car->transform().position();
    EXPECT_NEAR(car->velocity().z, 0, 1e-4f);
    car->isKinematic = false;
    sim.Simulate(0.5);
    // Had the old speed of 20 come back on release, half a second would have carried the car about
    // 10 units away.
    EXPECT_NEAR(car->transform().position().z, stopped.z, 1e-3f);
    EXPECT_NEAR(car->velocity().Magnitude(), 0, 0.05f);
}

TEST_F(RigidbodyTest, AChildColliderAddedLaterBecomesPartOfTheBody) {
    RoadBlock(0);
    Rigidbody* car = DynamicBox("Car", {0, 3, 0});
    sim.Step();
    auto* bumper = GameObject::Create("Bumper", &car->transform());
    bumper->transform().localPosition = {0, -1.5f, 0};
    bumper->AddComponent<BoxCollider>()->size = {1, 1, 1};
    // Asked before the next step: the collider finds its body at once, although the shape was
    // added after the body was already running.
    EXPECT_EQ(bumper->GetComponent<BoxCollider>()->attachedRigidbody(), car);
    sim.Simulate(3);
    // It rests on the bumper, whose bottom is 2 below the body's centre.
    EXPECT_NEAR(car->transform().position().y, 2.0f, 0.03f);
    // The child follows its parent: 2.0 - 1.5 = 0.5.
    EXPECT_NEAR(bumper->transform().position().y, 0.5f, 0.03f);
}

TEST_F(RigidbodyTest, ColliderOfADisabledBodyStaysBehindAsStaticScenery) {
    Rigidbody* box = DynamicBox("Box", {0, 0, 0});
    auto* collider = box->GetComponent<BoxCollider>();
    sim.Step();
    EXPECT_EQ(collider->attachedRigidbody(), box);
    box->SetEnabled(false);
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    // Read instead of assumed to be 0, because the box already fell a little in the first step.
    const float left = box->transform().position().y;
    sim.Simulate(0.5);
    EXPECT_EQ(box->transform().position().y, left);
    // The collider still stops rays although its body is disabled, so it has stayed in the world.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
    box->SetEnabled(true);
    EXPECT_EQ(collider->attachedRigidbody(), box);
    sim.Simulate(0.5);
    // Half a second of free fall from rest is about 1.2 units, so 0.5 leaves a wide margin.
    EXPECT_LT(box->transform().position().y, left - 0.5f);
}

TEST_F(RigidbodyTest, TheCentreOfMassIsWhereForcesAtItDoNotTurnTheBody) {
    Physics::SetGravity({0, 0, 0});
    Rigidbody* box = DynamicBox("Box", {0, 0, 0}, 0, {1, 1, 4});
    box->centerOfMass = {0, 0, 1};
    sim.Step();
    // The point is exactly the shifted centre of mass, so the force has no lever arm. The
    // geometric centre is one unit behind it.
    box->AddForceAtPosition({0, 10, 0}, {0, 0, 1});
    sim.Step(5);
    EXPECT_NEAR(box->angularVelocity().Magnitude(), 0, 1e-5f);
    EXPECT_GT(box->velocity().y, 0);
    // The box has risen by now, but the force points along y, so only the distance of 1 along z
    // counts as its lever arm.
    box->AddForceAtPosition({0, 10, 0}, {0, 0, 0});  // behind the centre: it turns
    sim.Step();
    EXPECT_GT(box->angularVelocity().Magnitude(), 0.01f);
}

}  // namespace
