// Game logic of one frame of a car race, headless: the race scene of the game with two cars, the
// road generator, the networked objects and their state stream, the ranking, the countdowns and
// the race controller (RaceBenchScene.h), beside the road and two physics cars without the
// network layer, the race scene or its screens. Each iteration is one engine frame at 60 fps;
// counters p50/p99 of the frame's wall time. The budget: p99 at most 0.05 ms.
// Measured on a shared 15-core VM (load 4 to 5), three runs; ms, the range over the runs:
//                                      p50            p99
//   BM_RaceFrame                       0.0138-0.0139  0.031-0.033
//   BM_RoadAndTwoCarsWithoutNetwork    0.0131-0.0134  0.025-0.027
// Under load 8 to 11 from other builds the race frame's p99 read 0.032-0.044 ms. Before the
// ranking took the cars from the networked objects (it searched the scene by tag every frame)
// it read 0.055-0.061 ms at p99 under that load.
#include "bench/RaceBenchScene.h"
#include "platform/prefabs/Instantiate.h"
#include "track/BlockGenerator.h"
#include "track/ThemeLoader.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace {

using namespace platform;

void Percentiles(benchmark::State& state, std::vector<double>& us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    auto at = [&](double q) {
        return us[std::min(us.size() - 1, static_cast<size_t>(q * static_cast<double>(us.size())))];
    };
    state.counters["p50_ms"] = at(0.50) / 1000;
    state.counters["p99_ms"] = at(0.99) / 1000;
    state.counters["max_ms"] = us.back() / 1000;
}

void TimeFrames(benchmark::State& state, const std::function<void()>& frame) {
    std::vector<double> us;
    us.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    Percentiles(state, us);
}

void BM_RaceFrame(benchmark::State& state) {
    Korvane::Bench::RaceBenchScene scene;
    const std::string failure = scene.Start();
    if (!failure.empty()) return state.SkipWithError(failure.c_str());
    TimeFrames(state, [&] { scene.Frame(); });
    state.counters["car_z"] = scene.LocalCar()->transform().position().z;
    state.SetLabel("race scene, two networked cars, headless");
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

Task<void> LoadCity(Korvane::ThemeLoader* loader, Korvane::BlockGenerator** out) {
    auto made = co_await loader->SetTheme(Korvane::ThemeType::City);
    if (made) *out = made.Value();
}

void BM_RoadAndTwoCarsWithoutNetwork(benchmark::State& state) {
    Korvane::Bench::RaceBenchScene scene;  // the same registrations; no room is used
    Engine& engine = scene.sim.engine();
    auto* loader = GameObject::Create(engine, engine.scenes.ActiveScene(), "Loader")
                       ->AddComponent<Korvane::ThemeLoader>();
    Korvane::BlockGenerator* generator = nullptr;
    loader->StartTask(LoadCity(loader, &generator));
    scene.sim.Step(3);
    if (!generator) return state.SkipWithError("no City road");
    for (float x : {-1.8f, 1.8f}) {
        auto car = Instantiate("vehicles/cars/Sedan.json");
        if (!car) return state.SkipWithError(car.Error().c_str());
        car.Value()->tag = Korvane::BlockGenerator::VEHICLE_TAG;
        car.Value()->transform().localPosition = {x, 1, 5};
        car.Value()->AddComponent<AutoDriver>()->roadLayers = Korvane::TrackLayers::RoadMask();
    }
    generator->StartFiniteGeneration(7, 500);
    scene.sim.Simulate(15);
    TimeFrames(state, [&] { scene.sim.Step(); });
    state.SetLabel("baseline: road and two cars, no network, no race scene");
}
BENCHMARK(BM_RoadAndTwoCarsWithoutNetwork)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
