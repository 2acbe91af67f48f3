#pragma once
// Plain-line logging with two levels (normal and error). Every line passes through the
// redaction filter before any sink sees it, so secrets never reach a log.
#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Normal, Error };

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

class Log {
public:
    static void Write(LogLevel level, std::string_view line);

    template <typename... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        if (!NormalEnabled()) return;
        Write(LogLevel::Normal, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    /// Adds a sink beside the default stderr sink; returns it for later removal.
    static LogSink* AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(LogSink* sink);
    /// The stderr sink can be muted (tests keep their output readable).
    static void SetConsoleEnabled(bool enabled);
    /// Normal lines go to stdout unless this is on; a command whose stdout is its result
    /// (`korvane api`) turns it on.
    static void SetAllLinesToStderr(bool enabled);
    /// The per-build debug switch: normal lines are dropped while off; errors always pass.
    static void SetNormalEnabled(bool enabled);
    static bool NormalEnabled();
};

}  // namespace platform
