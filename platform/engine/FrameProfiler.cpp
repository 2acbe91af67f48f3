/*
 * Adds up the milliseconds each scope name gathers within a frame and turns the sum into one
 * sample when EndFrame closes it. Report then derives its figures from the totals and samples. The
 * mean covers every recorded frame since Reset, whereas p99 and maximum see only the samples still
 * in the ring.
 */
#include "platform/engine/FrameProfiler.h"

#include <fmt/format.h>

#include <algorithm>

namespace platform {

FrameProfiler& FrameProfiler::Get() {
    static FrameProfiler profiler;
    return profiler;
}

void FrameProfiler::Enable(bool on) {
    enabled = on;
}

void FrameProfiler::Reset() {
    entries.clear();
}

void FrameProfiler::Add(const char* name, double milliseconds) {
    Entry& entry = entries[name];
    entry.count++;
    entry.frameMs += milliseconds;
    entry.touched = true;
}

void FrameProfiler::EndFrame() {
    if (!enabled) return;
    for (auto& [name, entry] : entries) {
        // A scope not entered this frame adds no zero sample, so its mean covers only frames in
        // which it ran.
        if (!entry.touched) continue;
        if (entry.samples.size() < MAX_SAMPLES) {
            entry.samples.push_back(static_cast<float>(entry.frameMs));
        } else {
            // Once the ring is full, next points at the oldest sample, starting from slot 0.
            entry.samples[entry.next] = static_cast<float>(entry.frameMs);
            entry.next = (entry.next + 1) % MAX_SAMPLES;
        }
        entry.frames++;
        entry.totalMs += entry.frameMs;
        entry.frameMs = 0;
        entry.touched = false;
    }
}

std::vector<FrameProfiler::Stats> FrameProfiler::Report() const {
    std::vector<Stats> report;
    for (const auto& [name, entry] : entries) {
        if (entry.frames == 0) continue;
        // Sorting a copy leaves the ring's order intact for next. With 200 samples the index below
        // is 19899 / 100 - 1 = 197, the 198th smallest; with one sample it is 0.
        std::vector<float> sorted = entry.samples;
        std::sort(sorted.begin(), sorted.end());
        // Nearest rank: the smallest sample at or above 99% of all samples.
        const size_t p99 = (sorted.size() * 99 + 99) / 100 - 1;
        report.push_back({name, entry.count, entry.totalMs / static_cast<double>(entry.frames),
                          sorted[p99], sorted.back()});
    }
    std::sort(report.begin(), report.end(),
              [](const Stats& a, const Stats& b) { return a.meanMs > b.meanMs; });
    return report;
}

std::string FrameProfiler::FormatReport() const {
    std::string out = fmt::format("{:<40} {:>10} {:>10} {:>10} {:>10}\n", "scope", "count",
                                  "mean ms", "p99 ms", "max ms");
    for (const Stats& s : Report()) {
        out += fmt::format("{:<40} {:>10} {:>10.4f} {:>10.4f} {:>10.4f}\n", s.name, s.count,
                           s.meanMs, s.p99Ms, s.maxMs);
    }
    return out;
}

}  // namespace platform
