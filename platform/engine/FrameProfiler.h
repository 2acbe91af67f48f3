#pragma once
// Collects the time of every KV_PROFILE_SCOPE per frame: count, mean and p99 per name, read by
// --profile and the benchmarks. Main thread only; off until Enable() so normal frames pay one
// branch per scope.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class FrameProfiler {
public:
    struct Stats {
        std::string name;
        uint64_t count = 0;  ///< scopes entered over all frames
        double meanMs = 0;   ///< mean time per frame, milliseconds
        double p99Ms = 0;    ///< 99th percentile of time per frame, milliseconds
        double maxMs = 0;
    };

    static FrameProfiler& Get();

    void Enable(bool on);
    bool Enabled() const { return enabled; }
    void Reset();

    void Add(const char* name, double milliseconds);
    /// Closes the current frame: each name's time this frame becomes one sample.
    void EndFrame();

    std::vector<Stats> Report() const;
    std::string FormatReport() const;

private:
    struct Entry {
        uint64_t count = 0;
        double frameMs = 0;
        bool touched = false;
        std::vector<float> samples;  ///< milliseconds per frame, bounded ring
        size_t next = 0;
        uint64_t frames = 0;
        double totalMs = 0;
    };
    static constexpr size_t MAX_SAMPLES = 8192;

    bool enabled = false;
    std::unordered_map<const char*, Entry> entries;
};

class ProfileScope {
public:
    explicit ProfileScope(const char* scopeName) : name(scopeName) {
        if (FrameProfiler::Get().Enabled()) start = std::chrono::steady_clock::now();
    }
    ~ProfileScope() {
        if (start.time_since_epoch().count() == 0) return;
        const auto elapsed = std::chrono::steady_clock::now() - start;
        FrameProfiler::Get().Add(name, std::chrono::duration<double, std::milli>(elapsed).count());
    }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    const char* name;
    std::chrono::steady_clock::time_point start{};
};

}  // namespace platform

#define KV_PROFILE_CONCAT_INNER(a, b) a##b
#define KV_PROFILE_CONCAT(a, b) KV_PROFILE_CONCAT_INNER(a, b)
/// Names must be string literals: the profiler keys entries by their address.
#define KV_PROFILE_SCOPE(name) \
    ::platform::ProfileScope KV_PROFILE_CONCAT(kvProfileScope, __LINE__)(name)
