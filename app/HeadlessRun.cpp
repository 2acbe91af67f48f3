/*
 * Ticks the engine with no window until the time limit, a quit request, or SIGINT or SIGTERM ends
 * the loop, then logs the totals.
 */
#include "app/HeadlessRun.h"

#include "platform/engine/Engine.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/FrameProfiler.h"
#include "platform/engine/Log.h"

#include <csignal>
#include <cstdio>

namespace Korvane::App {
namespace {

// The handler only sets this flag, so the frame in progress finishes before the loop sees it.
volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
    stopRequested = 1;
}

}  // namespace

int RunHeadless(platform::Engine& engine, const CommandLine& options) {
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    platform::FrameProfiler::Get().Enable(options.profile);
    platform::FrameClock clock(options.fast ? platform::FrameClock::Mode::Fast
                                            : platform::FrameClock::Mode::Real);
    while (!stopRequested && !engine.QuitRequested()) {
        // A limit of 0 or less means no limit; the small tolerance keeps rounding in the summed
        // frame times from adding a frame.
        if (options.seconds > 0 && engine.time.unscaledTime >= options.seconds - 1e-9) break;
        engine.Tick(clock.NextFrame(engine.time.targetFrameRate));
    }
    platform::Log::Info("headless run ended after {} frames, {:.2f} s", engine.time.frameCount,
                        engine.time.unscaledTime);
    if (options.profile) std::fputs(platform::FrameProfiler::Get().FormatReport().c_str(), stdout);
    return 0;
}

}  // namespace Korvane::App
