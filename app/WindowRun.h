#pragma once
// Runs the engine with the GL renderer: in a window a person plays (mouse as the finger,
// keyboard into the focused field, Escape as back, F12 a screenshot), or, with --headless
// --render, offscreen with no display at all. Ends when the window closes, the time is up
// or the process is asked to stop; --capture writes the last frame.
#include "app/CommandLine.h"

#include <filesystem>

namespace platform {
class Engine;
class UiSystem;
}  // namespace platform

namespace Korvane::App {

/// Returns the process exit code: 0, or 1 when no renderer could be opened.
int RunWithRenderer(platform::Engine& engine, platform::UiSystem& ui, const CommandLine& options);

}  // namespace Korvane::App
