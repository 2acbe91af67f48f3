#pragma once
// `korvane --headless --flow FILE`: loads the flow, runs it, prints the verdict.
#include "app/CommandLine.h"

namespace platform {
class Engine;
class UiSystem;
}  // namespace platform

namespace Korvane::App {

/// Returns the exit code: 0 when every step passed, 1 when a step failed, 2 for a bad file.
int RunFlowFile(platform::Engine& engine, platform::UiSystem& ui, const CommandLine& options);

}  // namespace Korvane::App
