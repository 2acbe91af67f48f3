/*
 * Exercises coroutine tasks that a component owns and a frame scheduler resumes. Small coroutines
 * write their steps and live frame count into a probe, while the tests step simulated time and
 * stop, deactivate or destroy the owner in between. Together they fix when a task runs, when its
 * frames are destroyed, and how results, exceptions and completions reach the code that awaits
 * them.
 */
#include "platform/engine/Awaitables.h"
#include "platform/engine/CapturingLogSink.h"
#include "platform/engine/Component.h"
#include "platform/engine/Future.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace platform;

class Owner : public Component {};

struct Probe {
    std::vector<std::string> steps;
    int alive = 0;  ///< frames of tasks now existing
};

// Counts its frames alive so tests can see frames being destroyed.
struct FrameGuard {
    Probe* probe;
    explicit FrameGuard(Probe* p) : probe(p) { ++probe->alive; }
    ~FrameGuard() { --probe->alive; }
};

// The guard is a local of the coroutine frame, so alive drops both when the body returns and when
// the frame is destroyed at its wait. Only the first way records child-end.
Task<int> Child(Probe* probe, double seconds) {
    FrameGuard guard(probe);
    probe->steps.push_back("child-begin");
    co_await WaitSeconds{seconds};
    probe->steps.push_back("child-end");
    co_return 7;
}

Task<void> Parent(Probe* probe, double seconds) {
    FrameGuard guard(probe);
    probe->steps.push_back("parent-begin");
    // Awaiting a child gives an Outcome, not a bare int, so a failure would arrive as a value.
    // Value() needs no Ok() check here because Child does not throw.
    Outcome<int> result = co_await Child(probe, seconds);
    probe->steps.push_back("parent-got-" + std::to_string(result.Value()));
}

class TaskTest : public ::testing::Test {
protected:
    Simulation sim{60};
    Owner* owner = GameObject::Create("owner")->AddComponent<Owner>();
    // Destroyed before sim, being declared after it, so a test must finish or stop the tasks that
    // point here before it ends.
    Probe probe;
};

TEST_F(TaskTest, RunsAtOnceUntilItsFirstWaitAndChildResultReachesParent) {
    TaskHandle handle = owner->StartTask(Parent(&probe, 0.5));
    EXPECT_EQ(probe.steps, (std::vector<std::string>{"parent-begin", "child-begin"}));
    EXPECT_TRUE(owner->IsTaskRunning(handle));
    // 0.45 s is 27 of the 30 frames in the half-second wait. The four steps below make 31, one
    // frame of slack for rounding.
    sim.Simulate(0.45);
    EXPECT_EQ(probe.steps.size(), 2u);
    sim.Step(4);
    EXPECT_EQ(probe.steps.back(), "parent-got-7");
    EXPECT_FALSE(owner->IsTaskRunning(handle));
    EXPECT_EQ(probe.alive, 0);
}

TEST_F(TaskTest, DestroyingTheOwnerMidWaitDestroysParentAndChildFrames) {
    owner->StartTask(Parent(&probe, 10));
    sim.Simulate(1);
    EXPECT_EQ(probe.alive, 2);
    GameObject::Destroy(&owner->gameObject());
    EXPECT_EQ(probe.alive, 0);  // at once, not at the end of the frame
    // Runs well past the ten-second wait, so a timer that survived the owner would show up as a
    // third step.
    sim.Simulate(20);
    EXPECT_EQ(probe.steps.size(), 2u);
    EXPECT_EQ(sim.engine().tasks.TaskCount(), 0u);
}

TEST_F(TaskTest, DeactivatingTheOwnerStopsItsTasksButDisablingTheComponentDoesNot) {
    TaskHandle a = owner->StartTask(Parent(&probe, 1));
    owner->SetEnabled(false);
    EXPECT_TRUE(owner->IsTaskRunning(a));
    owner->gameObject().SetActive(false);
    EXPECT_FALSE(owner->IsTaskRunning(a));
    EXPECT_EQ(probe.alive, 0);
}

Task<void> Waits(std::vector<std::string>* log, bool realtime) {
    if (realtime) {
        co_await WaitRealtime{1};
    } else {
        co_await WaitSeconds{1};
    }
    log->push_back(realtime ? "real" : "scaled");
}

TEST_F(TaskTest, ScaledWaitsStandStillAtTimeScaleZeroAndRealtimeWaitsDoNot) {
    std::vector<std::string> log;
    owner->StartTask(Waits(&log, false));
    owner->StartTask(Waits(&log, true));
    // Both tasks are already waiting. At scale 0 the two seconds count for the realtime wait
    // alone; at scale 2 the later 0.51 s become 1.02 s, enough for the scaled wait of 1 s.
    sim.engine().time.timeScale = 0;
    sim.Simulate(2);
    EXPECT_EQ(log, (std::vector<std::string>{"real"}));
    sim.engine().time.timeScale = 2;
    sim.Simulate(0.51);
    EXPECT_EQ(log, (std::vector<std::string>{"real", "scaled"}));
}

Task<void> StopsItself(Owner* self, TaskHandle* handle, Probe* probe) {
    FrameGuard guard(probe);
    co_await NextFrame{};
    // The stop comes from the very code that is running, so the frame cannot be destroyed yet. The
    // task ends when it suspends below, and the push after that wait is not reached.
    self->StopTask(*handle);
    co_await NextFrame{};
    probe->steps.push_back("ran after stop");
}

TEST_F(TaskTest, StoppingItselfEndsTheTaskAtItsNextWait) {
    TaskHandle handle;
    // handle is assigned after StartTask returns, while the task reads it through the pointer. Its
    // first NextFrame wait puts that read a frame later, when the value is there.
    handle = owner->StartTask(StopsItself(owner, &handle, &probe));
    sim.Step(3);
    EXPECT_TRUE(probe.steps.empty());
    EXPECT_EQ(probe.alive, 0);
}

// Taken by value, so the future lives in the coroutine frame and goes with it when the task is
// stopped.
Task<void> AwaitsFuture(Future<std::string> future, std::string* out) {
    *out = co_await future;
}

TEST_F(TaskTest, ACompletionAfterTheTaskWasStoppedIsDropped) {
    auto [future, completion] = Future<std::string>::Make();
    std::string got;
    TaskHandle handle = owner->StartTask(AwaitsFuture(std::move(future), &got));
    owner->StopTask(handle);
    EXPECT_TRUE(completion.Abandoned());
    completion.Complete("late reply");
    sim.Step();
    EXPECT_EQ(got, "");
}

TEST_F(TaskTest, ACompletionResumesTheTaskInTheSchedulerPassNotInsideTheCall) {
    auto [future, completion] = Future<std::string>::Make();
    std::string got;
    owner->StartTask(AwaitsFuture(std::move(future), &got));
    // The task is already suspended on the future, yet got stays empty until the step, so code
    // that calls Complete is not re-entered by the task it wakes.
    completion.Complete("reply");
    EXPECT_EQ(got, "");
    sim.Step();
    EXPECT_EQ(got, "reply");
}

Task<int> Throws() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

Task<void> CatchesChildFailure(std::string* out) {
    // The exception does not unwind into this coroutine; it becomes a failed Outcome whose Error()
    // carries the what() text.
    Outcome<int> r = co_await Throws();
    *out = r.Ok() ? "ok" : "failed: " + r.Error();
}

TEST_F(TaskTest, AnExceptionEndsOnlyItsTaskAndReachesTheParentAsAValue) {
    ScopedLogCapture logs;
    std::string out;
    owner->StartTask(CatchesChildFailure(&out));
    sim.Step(2);
    EXPECT_EQ(out, "failed: boom");
    EXPECT_TRUE(logs->Contains("boom"));
}

Task<void> UntilFlag(const bool* flag, int* resumedAtFrame, const Time* time) {
    co_await WaitUntil{[flag] { return *flag; }};
    *resumedAtFrame = static_cast<int>(time->frameCount);
}

TEST_F(TaskTest, WaitUntilContinuesAtOnceWhenTrueElseOnTheFrameItBecomesTrue) {
    bool flag = true;
    int frame = -1;
    owner->StartTask(UntilFlag(&flag, &frame, &sim.engine().time));
    // No frame has been stepped, so 0 in place of -1 shows that the task ran to its end inside
    // StartTask.
    EXPECT_EQ(frame, 0);
    flag = false;
    owner->StartTask(UntilFlag(&flag, &frame, &sim.engine().time));
    sim.Step(3);
    EXPECT_EQ(frame, 0);
    flag = true;
    sim.Step();
    // Three steps with the flag down and one with it up make frame 4.
    EXPECT_EQ(frame, 4);
}

TEST_F(TaskTest, StartingOnAnInactiveObjectIsRefused) {
    ScopedLogCapture logs;
    owner->gameObject().SetActive(false);
    EXPECT_FALSE(owner->StartTask(Parent(&probe, 1)));
    EXPECT_EQ(probe.alive, 0);
    EXPECT_TRUE(logs->Contains("inactive"));
}

}  // namespace
