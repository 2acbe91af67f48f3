// A rendered frame of the car race at 720x1280 offscreen: the race scene of the game with two
// networked cars on the City road, the in-race screen over it (rank panel, timer badges, recentre
// button and exit), a few seconds past the countdown (RaceBenchScene.h). Each iteration is one
// engine frame with glFinish inside the timed region; counters p50/p95 of the wall time, cpu_ms
// (the process's CPU per frame, llvmpipe's threads included) and cpus (the cores this process
// may use). The budget's conditions: `LP_NUM_THREADS=2 taskset -c 0,1
// build/bench/bench_race_render` (p95 at most 8 ms). KORVANE_BENCH_CAPTURE=file.png writes the last
// frame as a picture.
#include "bench/FrameCounters.h"
#include "bench/RenderedRaceBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

using namespace platform;
using Korvane::Bench::FramePercentiles;
using Korvane::Bench::ProcessCpuMs;

void BM_RaceFrameRendered(benchmark::State& state) {
    Korvane::Bench::RenderedRaceBench race;
    const std::string failure = race.Start();
    if (!failure.empty()) return state.SkipWithError(failure.c_str());
    Korvane::Bench::RaceBenchScene& scene = race.scene;
    platform::GlRenderer& renderer = *race.renderer;
    std::vector<double> ms;
    const double cpuStart = ProcessCpuMs();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.Frame();
        renderer.Finish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    state.counters["cpu_ms"] = (ProcessCpuMs() - cpuStart) / static_cast<double>(ms.size());
    FramePercentiles(state, ms);
    state.counters["meshes"] = renderer.meshesDrawn();
    if (const char* file = std::getenv("KORVANE_BENCH_CAPTURE")) renderer.Capture(file);
    Connectivity::SetCurrent(nullptr);
    state.SetLabel("race scene with the in-race screen, 720x1280");
}
BENCHMARK(BM_RaceFrameRendered)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
