// The task operations of Helper: delayed, conditional and repeated actions, shake and smooth
// movement.
#include "core/Helper.h"

#include "platform/engine/Awaitables.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace Korvane {
namespace {

using platform::Vector3;

// Calling an empty std::function throws std::bad_function_call, so an unset action is skipped here
// and the tasks below need no check of their own.
void Run(const Helper::Action& action) {
    if (action) action();
}

void RunAll(const std::vector<Helper::Action>& actions) {
    for (const Helper::Action& action : actions)
        Run(action);
}

// The action is taken by value so that it lives in the coroutine frame during the wait; a
// reference would dangle once Execute has returned.
platform::Task<void> RunAfterRealtime(Helper::Action action, double seconds) {
    co_await platform::WaitRealtime{seconds};
    Run(action);
}

platform::Task<void> RunWhen(std::function<bool()> condition, Helper::Action action) {
    // Without a condition the task ends at once and the action does not run.
    if (!condition) co_return;
    co_await platform::WaitUntil{std::move(condition)};
    Run(action);
}

// `magnitude` must not be negative, because uniform_real_distribution needs a lower bound no
// greater than the upper one. Shake takes the absolute value before it gets here.
float RandomIn(float magnitude) {
    std::uniform_real_distribution<float> pick(-magnitude, magnitude);
    return pick(Helper::rng);
}

// An axis that is not selected gets exactly 0 and draws nothing from the generator. With magnitude
// 2 and Axis::XZ, x and z fall between -2 and 2 and y stays 0.
Vector3 RandomOffset(float magnitude, Axis axis) {
    const bool x = axis == Axis::X || axis == Axis::XY || axis == Axis::XZ || axis == Axis::ALL;
    const bool y = axis == Axis::Y || axis == Axis::XY || axis == Axis::YZ || axis == Axis::ALL;
    const bool z = axis == Axis::Z || axis == Axis::XZ || axis == Axis::YZ || axis == Axis::ALL;
    return {x ? RandomIn(magnitude) : 0.0f, y ? RandomIn(magnitude) : 0.0f,
            z ? RandomIn(magnitude) : 0.0f};
}

// Moves one Vector3 property of a transform linearly; `set` writes it.
template <typename Setter>
platform::Task<void> Tween(platform::Transform& transform, Vector3 from, Vector3 to, float duration,
                           std::vector<Helper::Action> actions, Setter set) {
    // Fetched before the first wait, because the transform may be gone after it; from then on the
    // pointer is only handed to Exists.
    const platform::GameObject* object = &transform.gameObject();
    float elapsed = 0;  // seconds, scaled
    // A duration of 0 skips the loop, so nothing is divided by zero and the target is set at once.
    // With duration 1 and frames of 0.4 s the fractions are 0, 0.4 and 0.8; then elapsed is 1.2
    // and the line after the loop writes `to` exactly.
    while (elapsed < duration) {
        set(transform, Vector3::LerpUnclamped(from, to, elapsed / duration));
        co_await platform::NextFrame{};
        if (!platform::GameObject::Exists(object)) co_return;
        elapsed += platform::Time::DeltaTime();
    }
    set(transform, to);
    // Reached only on arrival: when the object vanishes midway, the actions are not run.
    RunAll(actions);
}

}  // namespace

platform::TaskHandle Helper::Execute(platform::Component& owner, Action action, float time) {
    return owner.StartTask(RunAfterRealtime(std::move(action), time));
}

platform::TaskHandle Helper::WaitUntil(platform::Component& owner, std::function<bool()> condition,
                                       Action action) {
    return owner.StartTask(RunWhen(std::move(condition), std::move(action)));
}

platform::Task<void> Helper::InvokeInSeconds(float delay, Action action) {
    co_await platform::WaitSeconds{delay};
    Run(action);
}

// Waits before each run, so the first one comes after a full `waitTime`. The loop has no exit of
// its own and lasts until the task is stopped.
platform::Task<void> Helper::DoActionAfterSometime(float waitTime, Action action) {
    for (;;) {
        co_await platform::WaitSeconds{waitTime};
        Run(action);
    }
}

platform::Task<void> Helper::Schedule(std::vector<Action> myActions, std::vector<float> delay,
                                      bool isContinouse) {
    if (myActions.size() != delay.size())
        platform::Log::Error("Schedule: {} actions but {} delays; running {}", myActions.size(),
                             delay.size(), std::min(myActions.size(), delay.size()));
    // Pairs each action with the delay at the same index and drops the surplus: 3 actions with 2
    // delays run 2.
    const size_t steps = std::min(myActions.size(), delay.size());
    // An empty continuous schedule would loop without ever waiting.
    if (steps == 0) co_return;
    do {
        // Each delay counts from the previous action, not from the start: delays of 1 and 2 run
        // the actions about 1 and 3 seconds in.
        for (size_t i = 0; i < steps; ++i) {
            co_await platform::WaitSeconds{delay[i]};
            Run(myActions[i]);
        }
    } while (isContinouse);
}

platform::Task<void> Helper::Shake(platform::Transform& transform, float duration, float magnitude,
                                   Axis axis, bool usePause) {
    const platform::GameObject* object = &transform.gameObject();
    magnitude = std::fabs(magnitude);
    Vector3 offset;
    float elapsed = 0;  // seconds, scaled or real as asked
    while (elapsed < duration) {
        // The previous offset is taken off before a new one is added, so offsets do not pile up
        // and movement by other code during the shake is kept.
        transform.localPosition -= offset;
        offset = RandomOffset(magnitude, axis);
        transform.localPosition += offset;
        co_await platform::NextFrame{};
        if (!platform::GameObject::Exists(object)) co_return;
        elapsed += usePause ? platform::Time::DeltaTime() : platform::Time::UnscaledDeltaTime();
    }
    // Takes off the last offset, which is still applied when the loop ends.
    transform.localPosition -= offset;
}

platform::Task<void> Helper::SmoothMove(platform::Transform& transform, Vector3 from, Vector3 to,
                                        float duration, std::vector<Action> actions) {
    // Returns Tween's own task without a second coroutine. `transform` stays a reference, so it
    // must still exist when the task first runs.
    return Tween(transform, from, to, duration, std::move(actions),
                 [](platform::Transform& t, Vector3 v) { t.SetPosition(v); });
}

platform::Task<void> Helper::SmoothScale(platform::Transform& transform, Vector3 from, Vector3 to,
                                         float duration, std::vector<Action> actions) {
    return Tween(transform, from, to, duration, std::move(actions),
                 [](platform::Transform& t, Vector3 v) { t.localScale = v; });
}

}  // namespace Korvane
