#pragma once
// `korvane --headless --flow FILE`: loads the flow, runs it, prints the verdict.
#include "app/CommandLine.h"
#include "platform/engine/Outcome.h"

#include <functional>
#include <string>

namespace platform {
class Engine;
class UiSystem;
}  // namespace platform

namespace Korvane::App {

/// The latest code the configured server's development outbox holds for `to`; `advance` runs
/// frames while the request is out, bounded by `timeout` wall-clock seconds.
platform::Outcome<std::string> ReadOutboxCode(const std::function<void()>& advance,
                                              const std::string& to, double timeout);

/// Returns the exit code: 0 when every step passed, 1 when a step failed, 2 for a bad file.
int RunFlowFile(platform::Engine& engine, platform::UiSystem& ui, const CommandLine& options);

}  // namespace Korvane::App
