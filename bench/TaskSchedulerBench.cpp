// Cost per frame of the task scheduler with 10,000 tasks: all parked on long waits (the common
// case: countdowns, timeouts), and all resuming every frame (the worst case).
#include "platform/engine/Awaitables.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

#include <benchmark/benchmark.h>

namespace {

using namespace platform;

constexpr int TASKS = 10'000;

Task<void> LongWait(double seconds) {
    co_await WaitSeconds{seconds};
}

// Never finishes: the co_await hands control back on each pass, and without it the loop would hang
// the first frame.
Task<void> EveryFrame() {
    while (true)
        co_await NextFrame{};
}

// The predicate holds only the pointer, so the int must outlive any polling of it.
Task<void> Polling(const int* flag) {
    co_await WaitUntil{[flag] { return *flag != 0; }};
}

// Adds nothing to Component; it only gives the benchmarks an object to start tasks on.
class Owner : public Component {};

void BM_FrameWithParkedTasks(benchmark::State& state) {
    Engine engine;
    Owner* owner = GameObject::Create("owner")->AddComponent<Owner>();
    // Each wait gets its own length, from 1e9 seconds up. At 1/60 s a tick, the shortest needs
    // about 60 billion frames, so none ends while measuring.
    for (int i = 0; i < TASKS; ++i)
        owner->StartTask(LongWait(1e9 + i));
    for (auto _ : state)
        engine.Tick(1.0 / 60);
    // Read after the timed loop, so a value below TASKS would reveal tasks that ended early.
    state.counters["tasks"] = static_cast<double>(engine.tasks.TaskCount());
}
BENCHMARK(BM_FrameWithParkedTasks)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTasksResumingEveryFrame(benchmark::State& state) {
    Engine engine;
    Owner* owner = GameObject::Create("owner")->AddComponent<Owner>();
    for (int i = 0; i < TASKS; ++i)
        owner->StartTask(EveryFrame());
    for (auto _ : state)
        engine.Tick(1.0 / 60);
    state.counters["tasks"] = static_cast<double>(engine.tasks.TaskCount());
}
BENCHMARK(BM_FrameWithTasksResumingEveryFrame)->Unit(benchmark::kMicrosecond);

void BM_FrameWithPollingTasks(benchmark::State& state) {
    Engine engine;
    Owner* owner = GameObject::Create("owner")->AddComponent<Owner>();
    // Stays 0 throughout, so the waits never complete and the tasks remain waiting.
    int flag = 0;
    for (int i = 0; i < TASKS; ++i)
        owner->StartTask(Polling(&flag));
    for (auto _ : state)
        engine.Tick(1.0 / 60);
    state.counters["tasks"] = static_cast<double>(engine.tasks.TaskCount());
}
BENCHMARK(BM_FrameWithPollingTasks)->Unit(benchmark::kMicrosecond);

// The bare frame, for comparison.
void BM_EmptyFrame(benchmark::State& state) {
    // No owner or tasks here; subtract this time from the others to estimate what the tasks add.
    Engine engine;
    for (auto _ : state)
        engine.Tick(1.0 / 60);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
