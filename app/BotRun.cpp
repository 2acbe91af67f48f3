/*
 * Runs a single bot until it finishes, fails or is stopped, and turns the outcome into an exit
 * code: 0 for success, 1 for a failed run, 2 when the report cannot be written. The bot and its
 * runner share one callback that plays a frame, so a signal or the time limit can end any of their
 * waits by throwing from it. The clock, callbacks and runner refer to each other and must outlive
 * the bot, which is why they are built first.
 */
#include "app/BotRun.h"

#include "app/BotPlayer.h"
#include "app/FlowRun.h"
#include "app/FlowRunner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/Log.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace Korvane::App {
namespace {

// The type the language lets a signal handler write; the handler only sets it, and the next frame
// acts on it.
volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
    stopRequested = 1;
}

/// Ends the bot's walk from inside any wait: a signal, or the run's wall-clock bound.
struct BotStopped : std::runtime_error {
    using std::runtime_error::runtime_error;
};

BotSettings SettingsOf(const CommandLine& options) {
    BotSettings settings;
    settings.name = options.botName;
    settings.phone = options.botPhone;
    settings.vehicle = options.botVehicle;
    settings.entry = options.botEntry;
    settings.deposit = options.botDeposit;
    settings.throttle = options.botThrottle;
    settings.races = options.races;
    settings.setupOnly = options.botSetup;
    return settings;
}

}  // namespace

int RunBot(platform::Engine& engine, platform::UiSystem& ui, const CommandLine& options) {
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    using Wall = std::chrono::steady_clock;
    // With `seconds` at 0 this moment has already come, but the frame callback ignores it unless
    // `seconds` is above 0.
    const auto deadline = Wall::now() + std::chrono::duration_cast<Wall::duration>(
                                            std::chrono::duration<double>(options.seconds));
    // Sign-in and payments may run fast; rooms and races always keep to the wall clock.
    const auto fastMode =
        options.fast ? platform::FrameClock::Mode::Fast : platform::FrameClock::Mode::Real;
    platform::FrameClock clock(fastMode);
    auto advance = [&] {
        if (stopRequested) throw BotStopped("stopped by a signal");
        if (options.seconds > 0 && Wall::now() >= deadline)
            throw BotStopped("out of time after " + std::to_string(options.seconds) + " s");
        engine.Tick(clock.NextFrame(engine.time.targetFrameRate));
    };
    auto realTime = [&](bool real) {
        const auto mode = real ? platform::FrameClock::Mode::Real : fastMode;
        // A new clock is made only on a real change, so repeated calls leave the running one
        // undisturbed.
        if (clock.mode() != mode) clock = platform::FrameClock(mode);
    };
    std::ofstream file;
    // Append mode keeps the lines of earlier runs.
    if (!options.botReport.empty()) file.open(options.botReport, std::ios::app);
    std::ostream& out = options.botReport.empty() ? std::cout : file;
    if (!out) {
        platform::Log::Error("bot: cannot write {}", options.botReport);
        return 2;
    }
    // endl flushes after each race, so finished races are in the file even if the run is cut
    // short.
    auto report = [&out](const nlohmann::json& line) { out << line.dump() << std::endl; };
    FlowRunner runner(ui, advance);
    // Waiting for a code also plays frames through the callback, so it can be stopped like any
    // other wait.
    runner.SetOutboxReader([&advance](const std::string& to, double timeout) {
        return ReadOutboxCode(advance, to, timeout);
    });
    BotPlayer bot(ui, runner, advance, realTime, SettingsOf(options), report);
    platform::Outcome<void> result;
    try {
        advance();  // the first frame applies the scene load, the second starts it
        advance();
        result = bot.Run();
    } catch (const BotStopped& stop) {
        result = platform::Outcome<void>::Failure(stop.what());
    }
    // A run with `races` at 0 has no end of its own, so a signal is its normal finish. A signal
    // during a fixed number of races, or running out of time, still returns 1.
    if (!result && stopRequested && options.races == 0) {
        platform::Log::Info("bot {}: stopped", options.botName);
        return 0;
    }
    if (!result) {
        platform::Log::Error("bot failed: {}", result.Error());
        return 1;
    }
    if (options.botSetup)
        platform::Log::Info("bot {}: signed in, its money in hand", options.botName);
    else
        platform::Log::Info("bot {}: {} race(s) done", options.botName, options.races);
    return 0;
}

}  // namespace Korvane::App
