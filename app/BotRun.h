#pragma once
// `korvane --headless --bot`: one bot player (BotPlayer) in this process, its JSON lines on
// stdout or appended to --bot-report, every log line on stderr.
#include "app/CommandLine.h"

namespace platform {
class Engine;
class UiSystem;
}  // namespace platform

namespace Korvane::App {

/// 0 when every race was finished (or, with --races 0, when stopped by a signal); 1 when a
/// step failed or --seconds of wall-clock time ran out first.
int RunBot(platform::Engine& engine, platform::UiSystem& ui, const CommandLine& options);

}  // namespace Korvane::App
