/*
 * Sends each line through redaction once, then to the console and the registered sinks. One shared
 * state holds the sink list behind a mutex and the switches as atomics, which Write reads without
 * locking.
 */
#include "platform/engine/Log.h"

#include "platform/engine/Redaction.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace platform {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    std::atomic<bool> console{true};
    std::atomic<bool> allToStderr{false};
    std::atomic<bool> normal{true};
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    LogState& state = State();
    // Dropped before redaction, so muted lines cost little; errors skip this test.
    if (level == LogLevel::Normal && !state.normal) return;
    const std::string clean = Redaction::Redact(line);
    std::vector<std::shared_ptr<LogSink>> sinks;
    {
        std::lock_guard lock(state.mutex);
        // Copying the list lets sinks run outside the lock, so a sink may itself log or change the
        // list without deadlock. The copied shared_ptrs keep a sink alive if it is removed
        // meanwhile.
        sinks = state.sinks;
    }
    if (state.console) {
        std::FILE* out = level == LogLevel::Error || state.allToStderr ? stderr : stdout;
        std::fprintf(out, "%s%s\n", level == LogLevel::Error ? "error: " : "", clean.c_str());
        std::fflush(out);
    }
    for (const auto& sink : sinks)
        sink->Write(level, clean);
}

LogSink* Log::AddSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(State().mutex);
    State().sinks.push_back(sink);
    // The address serves as the key for RemoveSink.
    return sink.get();
}

void Log::RemoveSink(LogSink* sink) {
    std::lock_guard lock(State().mutex);
    auto& sinks = State().sinks;
    sinks.erase(std::remove_if(sinks.begin(), sinks.end(),
                               [&](const std::shared_ptr<LogSink>& s) { return s.get() == sink; }),
                sinks.end());
}

void Log::SetConsoleEnabled(bool enabled) {
    State().console = enabled;
}
void Log::SetAllLinesToStderr(bool enabled) {
    State().allToStderr = enabled;
}
void Log::SetNormalEnabled(bool enabled) {
    State().normal = enabled;
}
bool Log::NormalEnabled() {
    return State().normal;
}

}  // namespace platform
