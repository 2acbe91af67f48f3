// A rendered frame of the car race at 720x1280 offscreen: the race scene of the game with two
// networked cars on the City road, the in-race screen over it (rank panel, timer badges, recentre
// button and exit), a few seconds past the countdown (RaceBenchScene.h). Each iteration is one
// engine frame with glFinish inside the timed region; counters p50/p95 of the wall time, cpu_ms
// (the process's CPU per frame, llvmpipe's threads included) and cpus (the cores this process
// may use). The budget's conditions: `LP_NUM_THREADS=2 taskset -c 0,1
// build/bench/bench_race_render` (p95 at most 8 ms). KORVANE_BENCH_CAPTURE=file.png writes the last
// frame as a picture.
#include "bench/RenderedRaceBench.h"

#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

using namespace platform;

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
    return CPU_COUNT(&set);
}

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
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) {
        return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))];
    };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p95_ms"] = at(0.95);
    state.counters["cpus"] = UsableCores();
    state.counters["meshes"] = renderer.meshesDrawn();
    if (const char* file = std::getenv("KORVANE_BENCH_CAPTURE")) renderer.Capture(file);
    Connectivity::SetCurrent(nullptr);
    state.SetLabel("race scene with the in-race screen, 720x1280");
}
BENCHMARK(BM_RaceFrameRendered)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
