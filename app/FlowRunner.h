#pragma once
// Runs a flow against a live engine through UiDriver only, as a player would operate the UI.
// Every action is followed by one frame so its effects are in place for the next step; waits
// advance the engine frame by frame through the caller's frame function, so simulated time
// stays exactly repeatable. The first failing step ends the run and names the flow file, the
// step's line and what was found instead.
#include "app/Flow.h"
#include "platform/engine/Outcome.h"
#include "platform/widgets/UiDriver.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {
class Engine;
class UiSystem;
}  // namespace platform

namespace Korvane::App {

class FlowRunner {
public:
    static constexpr double ACTION_SETTLE_SECONDS = 1.0;  ///< unscaled seconds

    /// `advanceFrame` ticks the engine by one frame.
    FlowRunner(platform::UiSystem& ui, std::function<void()> advanceFrame);

    /// Reads the latest code sent to an address, waiting at most the given seconds.
    using OutboxReader =
        std::function<platform::Outcome<std::string>(const std::string& to, double timeout)>;

    platform::Outcome<void> Run(const Flow& flow);
    /// Without one an outbox step fails.
    void SetOutboxReader(OutboxReader reader) { outboxReader = std::move(reader); }
    /// Writes a screenshot of the last frame under that name; without one (no pixels drawn)
    /// a screenshot step is only logged.
    using ScreenshotTaker = std::function<platform::Outcome<void>(const std::string& name)>;
    void SetScreenshotTaker(ScreenshotTaker taker) { screenshotTaker = std::move(taker); }
    /// The flow variables so far (outbox steps write them).
    const std::map<std::string, std::string>& Variables() const { return variables; }
    /// The screenshot names the flow asked for.
    const std::vector<std::string>& screenshots() const { return shots; }

private:
    platform::Outcome<void> RunStep(const FlowStep& step);
    /// Runs a tap or an input again each frame while it fails, for at most ACTION_SETTLE_SECONDS:
    /// a player taps what a popup still fading in or out covers once it has settled.
    platform::Outcome<void> ActWhenSettled(const std::function<platform::Outcome<void>()>& act);
    platform::Outcome<void> WaitFor(const FlowStep& step);
    platform::Outcome<void> ReadOutbox(const FlowStep& step);
    /// Waits for `step.path` to hold a match of `step.text`; its first group becomes the variable.
    platform::Outcome<void> ReadFile(const FlowStep& step);
    platform::Outcome<void> WriteFile(const FlowStep& step);
    /// Waits for the player's car and hands it to AutoDriver at the step's throttle.
    platform::Outcome<void> Drive(const FlowStep& step);
    bool SceneReached(const std::string& scene) const;
    platform::Outcome<void> CheckText(const FlowStep& step) const;
    platform::Outcome<void> CheckPicture(const FlowStep& step) const;
    /// Whether a drawn Text anywhere in the scene (or among the kept services) shows `text`.
    bool AnyTextShows(const std::string& text) const;
    void Advance(double seconds);

    platform::UiSystem& ui;
    platform::UiDriver driver;
    std::function<void()> advanceFrame;
    std::vector<std::string> shots;
    OutboxReader outboxReader;
    ScreenshotTaker screenshotTaker;
    std::map<std::string, std::string> variables;  ///< codes are secrets: never logged
};

}  // namespace Korvane::App
