/*
 * Gathers log lines under a mutex, so a test can search them while other threads still log.
 * ScopedLogCapture registers such a sink on construction and takes it out again on destruction,
 * with the console off in between.
 */
#pragma once
// Keeps every log line in memory so tests can assert on what was logged.
#include "platform/engine/Log.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class CapturingLogSink : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    void Write(LogLevel level, std::string_view line) override {
        std::lock_guard lock(mutex);
        lines.push_back({level, std::string(line)});
    }
    // Returns a copy, which the caller can walk without the lock while new lines arrive.
    std::vector<Line> Lines() const {
        std::lock_guard lock(mutex);
        return lines;
    }
    // An empty fragment is found in every line, so it is true once anything was logged.
    bool Contains(std::string_view fragment) const {
        std::lock_guard lock(mutex);
        return std::any_of(lines.begin(), lines.end(), [&](const Line& l) {
            return l.text.find(fragment) != std::string::npos;
        });
    }
    // Counts lines, not hits: "a b a" adds 1 for "a".
    size_t Count(std::string_view fragment) const {
        std::lock_guard lock(mutex);
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const Line& l) {
            return l.text.find(fragment) != std::string::npos;
        }));
    }
    void Clear() {
        std::lock_guard lock(mutex);
        lines.clear();
    }

private:
    // Mutable so that the const readers can lock it.
    mutable std::mutex mutex;
    std::vector<Line> lines;
};

/// Installs a capturing sink for the lifetime of the guard and mutes the console.
class ScopedLogCapture {
public:
    ScopedLogCapture() : sink(std::make_shared<CapturingLogSink>()) {
        Log::AddSink(sink);
        Log::SetConsoleEnabled(false);
    }
    ~ScopedLogCapture() {
        Log::RemoveSink(sink.get());
        Log::SetConsoleEnabled(true);
    }
    // A copy would remove the shared sink and unmute the console when the first of the two ended.
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    CapturingLogSink& operator*() { return *sink; }
    CapturingLogSink* operator->() { return sink.get(); }

private:
    std::shared_ptr<CapturingLogSink> sink;
};

}  // namespace platform
