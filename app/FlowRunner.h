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
#include <string>
#include <vector>

namespace platform {
class Engine;
class UiSystem;
}  // namespace platform

namespace Korvane::App {

class FlowRunner {
public:
    /// `advanceFrame` ticks the engine by one frame.
    FlowRunner(platform::UiSystem& ui, std::function<void()> advanceFrame);

    platform::Outcome<void> Run(const Flow& flow);
    /// The screenshot names the flow asked for; no renderer captures them yet.
    const std::vector<std::string>& screenshots() const { return shots; }

private:
    platform::Outcome<void> RunStep(const FlowStep& step);
    platform::Outcome<void> WaitFor(const FlowStep& step);
    platform::Outcome<void> CheckText(const FlowStep& step) const;
    /// Whether a drawn Text anywhere in the scene shows `text`.
    bool AnyTextShows(const std::string& text) const;
    void Advance(double seconds);

    platform::UiSystem& ui;
    platform::UiDriver driver;
    std::function<void()> advanceFrame;
    std::vector<std::string> shots;
};

}  // namespace Korvane::App
