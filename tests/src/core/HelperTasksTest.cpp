/*
 * Runs the time-driven helpers inside a simulated engine and checks when their actions fire, and
 * when they must not. Each test starts a task on a shared owner component, advances the simulation
 * by seconds or by steps, then looks at a run counter, an order string or a transform. Some
 * helpers take the owner and return a handle themselves, while others return a task that has to be
 * passed to StartTask. Checks sit slightly before and after a deadline, because time advances in
 * whole steps.
 */
#include "core/Helper.h"

#include "platform/engine/CapturingLogSink.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/engine/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Korvane::Axis;
using Korvane::Helper;
using platform::GameObject;
using platform::Vector3;

class Owner : public platform::Component {};

class HelperTaskTest : public ::testing::Test {
protected:
    // Must stay declared before owner: members are initialised in declaration order, and the
    // initialiser of owner already creates a game object.
    platform::Simulation sim{60};
    Owner* owner = GameObject::Create("owner")->AddComponent<Owner>();
    int runs = 0;
    // Captures the fixture, so every helper given this action adds to the same runs counter.
    Helper::Action count = [this] { ++runs; };
};

class HelperExecuteTest : public HelperTaskTest, public ::testing::WithParamInterface<float> {};

TEST_P(HelperExecuteTest, RunsOnceAfterTheUnscaledWaitWhateverTheTimeScale) {
    sim.engine().time.timeScale = GetParam();
    const platform::TaskHandle handle = Helper::Execute(*owner, count, 1.0f);
    EXPECT_TRUE(owner->IsTaskRunning(handle));
    // 0.95 s falls short of the 1 s wait and the next 0.1 s brings the total to 1.05 s, past it.
    // The result is the same at scale 0, so the wait cannot be using scaled time.
    sim.Simulate(0.95);
    EXPECT_EQ(runs, 0);
    sim.Simulate(0.1);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(owner->IsTaskRunning(handle));
    sim.Simulate(3);
    EXPECT_EQ(runs, 1);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, HelperExecuteTest, ::testing::Values(1.0f, 0.0f, 0.25f));

TEST_F(HelperTaskTest, ExecuteNeverRunsWhenTheOwnerGoesFirst) {
    Helper::Execute(*owner, count, 1.0f);
    sim.Simulate(0.5);
    // Destroyed halfway through the wait. The task count of zero below shows that the pending task
    // is dropped, not merely kept from acting.
    GameObject::Destroy(&owner->gameObject());
    sim.Simulate(2);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(sim.engine().tasks.TaskCount(), 0u);
}

TEST_F(HelperTaskTest, ExecuteStoppedThroughItsHandleNeverRuns) {
    platform::TaskHandle handle = Helper::Execute(*owner, count, 0.5f);
    owner->StopTask(handle);
    sim.Simulate(1);
    EXPECT_EQ(runs, 0);
}

TEST_F(HelperTaskTest, WaitUntilRunsOnceWhenTheConditionTurnsTrue) {
    bool ready = false;
    // The condition reads ready by reference, so flipping the local variable later is what
    // releases the task.
    const platform::TaskHandle handle = Helper::WaitUntil(
        *owner, [&] { return ready; }, count);
    sim.Step(5);
    EXPECT_EQ(runs, 0);
    ready = true;
    // Three steps with the condition true still give one run, because the task ends after its
    // action.
    sim.Step(3);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(owner->IsTaskRunning(handle));
}

TEST_F(HelperTaskTest, WaitUntilWithoutAConditionEndsAtOnceWithoutTheAction) {
    const platform::TaskHandle handle = Helper::WaitUntil(*owner, nullptr, count);
    // Checked before any step: with a null condition the task is already over when the call
    // returns.
    EXPECT_FALSE(owner->IsTaskRunning(handle));
    sim.Step(3);
    EXPECT_EQ(runs, 0);
}

TEST_F(HelperTaskTest, InvokeInSecondsCountsScaledTime) {
    sim.engine().time.timeScale = 0;
    owner->StartTask(Helper::InvokeInSeconds(0.5f, count));
    // Two seconds at scale 0 add nothing to the wait. Once the scale is 1, 0.45 s is still short
    // of 0.5 s and 0.55 s is past it.
    sim.Simulate(2);
    EXPECT_EQ(runs, 0);
    sim.engine().time.timeScale = 1;
    sim.Simulate(0.45);
    EXPECT_EQ(runs, 0);
    sim.Simulate(0.1);
    EXPECT_EQ(runs, 1);
}

TEST_F(HelperTaskTest, DoActionAfterSometimeRepeatsUntilStopped) {
    platform::TaskHandle handle = owner->StartTask(Helper::DoActionAfterSometime(1.0f, count));
    // Stopping half an interval after the third run leaves room for step rounding on both sides:
    // runs fall near 1, 2 and 3 s.
    sim.Simulate(3.5);
    EXPECT_EQ(runs, 3);
    owner->StopTask(handle);
    sim.Simulate(3);
    EXPECT_EQ(runs, 3);
}

TEST_F(HelperTaskTest, ScheduleRunsEachActionAfterItsOwnDelayInOrder) {
    std::string order;
    std::vector<Helper::Action> actions{[&] { order += "a"; }, [&] { order += "b"; }};
    const platform::TaskHandle once =
        owner->StartTask(Helper::Schedule(actions, {1.0f, 0.5f}, false));
    // Delays add up rather than all counting from the start: a is due at 1.0 s and b at 1.0 + 0.5
    // = 1.5 s, hence the looks at 1.05 s and 1.55 s.
    sim.Simulate(1.05);
    EXPECT_EQ(order, "a");
    sim.Simulate(0.5);
    EXPECT_EQ(order, "ab");
    EXPECT_FALSE(owner->IsTaskRunning(once));

    order.clear();
    owner->StartTask(Helper::Schedule(actions, {1.0f, 0.5f}, true));
    // When repeating, the second round is due at 2.5 s and 3.0 s, and the next a only at 4.0 s, so
    // 3.2 s shows exactly two rounds.
    sim.Simulate(3.2);
    EXPECT_EQ(order, "abab");
}

TEST_F(HelperTaskTest, ScheduleOfUnevenListsRunsTheShorterAndAnEmptyOneEnds) {
    platform::ScopedLogCapture log;
    std::string order;
    std::vector<Helper::Action> actions{[&] { order += "a"; }, [&] { order += "b"; }};
    owner->StartTask(Helper::Schedule(actions, {0.1f}, false));
    sim.Simulate(1);
    EXPECT_EQ(order, "a");
    EXPECT_TRUE(log->Contains("2 actions but 1 delays"));

    // Repeat is on here, yet an empty schedule must end at once, since a round without delays
    // would never wait.
    const platform::TaskHandle empty = owner->StartTask(Helper::Schedule({}, {}, true));
    EXPECT_FALSE(owner->IsTaskRunning(empty));
}

// What the shaken object's offset from its rest position was on each frame.
class HelperShakeTest : public HelperTaskTest {
protected:
    GameObject* target = GameObject::Create("target");
    const Vector3 rest{10, 5, -3};
    // The rest position is non-zero on each axis, so a shake that wrote bare offsets instead of
    // adding them to the start would be noticed.
    void SetUp() override { target->transform().localPosition = rest; }
    Vector3 Offset() const { return target->transform().localPosition - rest; }
};

TEST_F(HelperShakeTest, MovesOnlyTheNamedAxesWithinTheMagnitude) {
    struct Case {
        Axis axis;
        bool x, y, z;
    };
    const std::vector<Case> cases{
        {Axis::X, true, false, false}, {Axis::Y, false, true, false}, {Axis::Z, false, false, true},
        {Axis::XY, true, true, false}, {Axis::XZ, true, false, true}, {Axis::YZ, false, true, true},
        {Axis::ALL, true, true, true},
    };
    // A fixed seed makes the random offsets repeatable, so the visible-movement threshold below
    // cannot pass on one run and fail on another.
    Helper::Reseed(1);
    for (const Case& c : cases) {
        target->transform().localPosition = rest;
        const platform::TaskHandle h =
            owner->StartTask(Helper::Shake(target->transform(), 0.5f, 0.2f, c.axis, false));
        Vector3 largest;
        for (int frame = 0; frame < 20; ++frame) {
            const Vector3 o = Offset();
            // Keeps the largest absolute offset per axis over 20 samples, as a single sample could
            // happen to lie close to rest.
            largest = {std::max(largest.x, std::fabs(o.x)), std::max(largest.y, std::fabs(o.y)),
                       std::max(largest.z, std::fabs(o.z))};
            sim.Step();
        }
        const int axis = static_cast<int>(c.axis);
        // A named axis moves visibly; the others never move at all.
        const auto moved = [](float largestOffset, bool named) {
            return named ? largestOffset > 0.01f : largestOffset == 0;
        };
        EXPECT_TRUE(moved(largest.x, c.x)) << axis;
        EXPECT_TRUE(moved(largest.y, c.y)) << axis;
        EXPECT_TRUE(moved(largest.z, c.z)) << axis;
        // The small allowance covers float rounding from adding the offset to the rest position
        // and subtracting it again.
        EXPECT_LE(std::max({largest.x, largest.y, largest.z}), 0.2f + 1e-5f) << axis;
        // Another 0.5 s on top of the steps already taken outlasts the 0.5 s shake, after which
        // the object must be back at rest.
        sim.Simulate(0.5);
        EXPECT_FALSE(owner->IsTaskRunning(h)) << axis;
        EXPECT_NEAR(Vector3::Distance(target->transform().localPosition, rest), 0, 1e-5f) << axis;
    }
}

TEST_F(HelperShakeTest, WithPauseTheDurationStandsStillWhilePaused) {
    sim.engine().time.timeScale = 0;
    const platform::TaskHandle paused =
        owner->StartTask(Helper::Shake(target->transform(), 1, 0.5f, Axis::ALL, true));
    // Three seconds pass against a duration of 1 s, but at scale 0 none of them count when the
    // last argument is true.
    sim.Simulate(3);
    EXPECT_TRUE(owner->IsTaskRunning(paused));
    sim.engine().time.timeScale = 1;
    sim.Simulate(1.05);
    EXPECT_FALSE(owner->IsTaskRunning(paused));
    EXPECT_NEAR(Vector3::Distance(target->transform().localPosition, rest), 0, 1e-5f);
}

TEST_F(HelperShakeTest, WithoutPauseTheDurationCountsRealTime) {
    sim.engine().time.timeScale = 0;
    const platform::TaskHandle real =
        owner->StartTask(Helper::Shake(target->transform(), 1, 0.5f, Axis::ALL, false));
    // Same zero scale with the last argument false: 0.9 s is still inside the duration and 1.05 s
    // is beyond it.
    sim.Simulate(0.9);
    EXPECT_TRUE(owner->IsTaskRunning(real));
    sim.Simulate(0.15);
    EXPECT_FALSE(owner->IsTaskRunning(real));
}

TEST_F(HelperShakeTest, EndsQuietlyWhenTheShakenObjectIsDestroyed) {
    const platform::TaskHandle h =
        owner->StartTask(Helper::Shake(target->transform(), 5, 0.5f, Axis::ALL, false));
    sim.Step(3);
    // Only the target goes while the owner stays alive, so the task has to notice the missing
    // transform by itself.
    GameObject::Destroy(target);
    sim.Step(3);
    EXPECT_FALSE(owner->IsTaskRunning(h));
}

TEST_F(HelperTaskTest, SmoothMoveAndScaleGoLinearlyThenLandExactlyAndRunTheActions) {
    GameObject* mover = GameObject::Create("mover");
    std::string order;
    // Both tasks drive one transform but touch different parts of it, so they can overlap without
    // disturbing each other.
    owner->StartTask(Helper::SmoothMove(mover->transform(), {0, 0, 0}, {10, 0, -10}, 1.0f,
                                        {[&] { order += "a"; }, [&] { order += "b"; }}));
    owner->StartTask(Helper::SmoothScale(mover->transform(), {1, 1, 1}, {3, 3, 3}, 2.0f,
                                         {[&] { order += "s"; }}));
    sim.Simulate(0.5);
    // A quarter of the 2 s scaling is done at 0.5 s: 1 + (3 - 1) * 0.25 = 1.5. The move is
    // halfway, at 5 and -5.
    EXPECT_NEAR(mover->transform().position().x, 5, 0.2f);
    EXPECT_NEAR(mover->transform().position().z, -5, 0.2f);
    EXPECT_NEAR(mover->transform().localScale.x, 1.5f, 0.05f);
    EXPECT_EQ(order, "");
    sim.Simulate(0.55);
    EXPECT_EQ(mover->transform().position(), (Vector3{10, 0, -10}));
    EXPECT_EQ(order, "ab");
    sim.Simulate(1);
    EXPECT_EQ(mover->transform().localScale, (Vector3{3, 3, 3}));
    EXPECT_EQ(order, "abs");
}

TEST_F(HelperTaskTest, SmoothMoveOfADestroyedObjectEndsWithoutItsActions) {
    GameObject* mover = GameObject::Create("mover");
    const platform::TaskHandle h =
        owner->StartTask(Helper::SmoothMove(mover->transform(), {0, 0, 0}, {1, 0, 0}, 1, {count}));
    sim.Simulate(0.3);
    GameObject::Destroy(mover);
    sim.Simulate(1);
    EXPECT_FALSE(owner->IsTaskRunning(h));
    EXPECT_EQ(runs, 0);
}

TEST_F(HelperTaskTest, ObjectOperationsActOnPresentObjectsAndOnlyLogForMissingOnes) {
    struct Case {
        void (*op)(GameObject*);
        const char* verb;
    };
    const std::vector<Case> cases{{Helper::SafeDestroy, "destroy"},
                                  {Helper::Activate, "activate"},
                                  {Helper::Deactivate, "deactivate"}};
    GameObject* freed = GameObject::Create("freed");
    GameObject::Destroy(freed);
    // Destruction is completed by a step. The pointer stays non-null afterwards, so the helpers
    // must recognise a freed object by more than a null check.
    sim.Step();
    ASSERT_FALSE(GameObject::Exists(freed));
    for (const Case& c : cases) {
        // A new capture for each operation keeps the expected count at two: one line for null and
        // one for the freed object.
        platform::ScopedLogCapture log;
        c.op(nullptr);
        c.op(freed);
        const std::string line =
            std::string("The object that you're trying to ") + c.verb + " doesn't exist!";
        EXPECT_EQ(log->Count(line), 2u) << c.verb;
    }

    platform::ScopedLogCapture log;
    GameObject* object = GameObject::Create("object");
    Helper::Deactivate(object);
    EXPECT_FALSE(object->activeSelf());
    Helper::Activate(object);
    EXPECT_TRUE(object->activeSelf());
    Helper::SafeDestroy(object);
    // No step has run since SafeDestroy, so the object is marked destroyed but can still be
    // queried here.
    EXPECT_TRUE(object->IsDestroyed());
    EXPECT_TRUE(log->Lines().empty());
}

}  // namespace
