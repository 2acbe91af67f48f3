#pragma once
// Runs the engine without a window until the time is up or the process is asked to stop.
#include "app/CommandLine.h"

namespace platform {
class Engine;
}

namespace Korvane::App {

/// Returns the process exit code.
int RunHeadless(platform::Engine& engine, const CommandLine& options);

}  // namespace Korvane::App
