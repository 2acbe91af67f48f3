#pragma once
// Counters of the rendered-frame benchmarks: the process's CPU (llvmpipe's threads included), the
// cores it may use, and the frame times' percentiles.
#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace Korvane::Bench {

/// Milliseconds of CPU the whole process has used: the main thread and llvmpipe's.
inline double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

/// The cores this process may run on (taskset's, not the machine's).
inline int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
    return CPU_COUNT(&set);
}

/// p50_ms and p95_ms of the frame times `ms` (sorted in place), and cpus.
inline void FramePercentiles(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) {
        return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))];
    };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p95_ms"] = at(0.95);
    state.counters["cpus"] = UsableCores();
}

}  // namespace Korvane::Bench
