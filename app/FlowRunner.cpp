/*
 * Runs the steps of a parsed flow one after another against a live engine and turns the first
 * failure into one message. Run hands each step to RunStep, which acts through the UI driver,
 * reads or writes a file, asks the outbox reader, or passes control to a helper such as WaitFor or
 * Drive. The helpers that wait in this class measure time on the engine's unscaledTime, so the
 * frame function given at construction has to move that clock or their loops would not end. Steps
 * share the variables map: it starts from the environment, outbox and readFile steps write to it,
 * and later input, outbox, readFile and writeFile steps expand it.
 */
#include "app/FlowRunner.h"

#include "platform/device/Connectivity.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/rooms/RoomClient.h"
#include "platform/vehicles/AutoDriver.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/BikeFollowCamera.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/PlayerVehicles.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/UiSystem.h"
#include "track/TrackLayers.h"

#include <fmt/format.h>

#include <re2/re2.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Korvane::App {

using platform::Outcome;

namespace {

Outcome<void> FromError(const std::string& error) {
    return Outcome<void>::Failure(error);
}

constexpr std::string_view ENV_VARIABLE_PREFIX = "KORVANE_FLOW_VAR_";

/// The flow variables the environment gives (KORVANE_FLOW_VAR_name=value).
std::map<std::string, std::string> EnvironmentVariables() {
    std::map<std::string, std::string> found;
    // environ is an array of "name=value" strings closed by a null pointer; the first test also
    // covers an environment that is itself null.
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text(*entry);
        const size_t equals = text.find('=');
        if (!text.starts_with(ENV_VARIABLE_PREFIX) || equals == std::string_view::npos) continue;
        // The prefix holds no '=', so once it matches, the first '=' lies at or after its end and
        // the subtraction cannot wrap. KORVANE_FLOW_VAR_mail=a=b has its first '=' at 21 and a
        // prefix of 17, which gives the name "mail" and the value "a=b".
        const std::string_view name =
            text.substr(ENV_VARIABLE_PREFIX.size(), equals - ENV_VARIABLE_PREFIX.size());
        // A bare prefix with no name is skipped, and emplace keeps the first entry if a name
        // occurs twice.
        if (!name.empty()) found.emplace(name, text.substr(equals + 1));
    }
    return found;
}

}  // namespace

// The environment is read once, here. The variables and the list of shots belong to the runner, so
// a second Run on the same object still sees what the first one stored.
FlowRunner::FlowRunner(platform::UiSystem& ui, std::function<void()> advanceFrame)
    : ui(ui),
      driver(ui),
      advanceFrame(std::move(advanceFrame)),
      variables(EnvironmentVariables()) {}

// An empty flow succeeds. Errors come back as Outcome values, and exceptions derived from
// std::exception are turned into the same form.
Outcome<void> FlowRunner::Run(const Flow& flow) {
    for (const FlowStep& step : flow.steps) {
        Outcome<void> result;
        try {
            result = RunStep(step);
        } catch (const std::exception& e) {
            // A handler's failure (a screen missing from the controller's lists) ends the flow
            // with the step that caused it, not the process.
            result = FromError(fmt::format("step failed with an error: {}", e.what()));
        }
        if (!result)
            return FromError(fmt::format("{}:{}: {}", flow.file, step.line, result.Error()));
    }
    return Outcome<void>::Success();
}

// Each handler starts its error with the name of the step. The expect steps look once at the
// current frame and do not retry, so a flow needs a waitFor before them when the UI is still
// changing.
Outcome<void> FlowRunner::RunStep(const FlowStep& step) {
    switch (step.kind) {
        case FlowStepKind::Tap: {
            auto clicked = ActWhenSettled([&] { return driver.Click(step.path); });
            if (!clicked) return FromError("tap " + clicked.Error());
            advanceFrame();
            return clicked;
        }
        case FlowStepKind::Input: {
            // Expanded once, before any retry, so an unknown variable fails at once instead of
            // after the settle time.
            auto text = ExpandVariables(step.text, variables);
            if (!text) return FromError("input " + text.Error());
            // The lambda reduces the driver's result to success or its error text, the form
            // ActWhenSettled works with.
            auto typed = ActWhenSettled([&]() -> Outcome<void> {
                auto result = driver.Type(step.path, text.Value());
                if (!result) return FromError(result.Error());
                return Outcome<void>::Success();
            });
            if (!typed) return FromError("input " + typed.Error());
            advanceFrame();
            return Outcome<void>::Success();
        }
        case FlowStepKind::Back:
            driver.PressBack();
            advanceFrame();
            return Outcome<void>::Success();
        case FlowStepKind::Wait:
            // No extra frame follows here, since Advance has already run the frames; a wait of 0
            // seconds runs none.
            Advance(step.seconds);
            return Outcome<void>::Success();
        case FlowStepKind::WaitFor:
            return WaitFor(step);
        case FlowStepKind::ExpectShown: {
            auto shown = driver.Shown(step.path);
            if (!shown)
                return FromError(fmt::format("expectShown {}; shown: {}", shown.Error(),
                                             driver.DescribeShown()));
            return shown;
        }
        case FlowStepKind::ExpectNotShown:
            if (driver.IsShown(step.path))
                return FromError(fmt::format("expectNotShown {}: is shown; shown: {}", step.path,
                                             driver.DescribeShown()));
            return Outcome<void>::Success();
        case FlowStepKind::ExpectText:
            return CheckText(step);
        case FlowStepKind::ExpectPicture:
            return CheckPicture(step);
        case FlowStepKind::Drag: {
            // The driver gets the frame function because a drag runs frames of its own while it is
            // under way. Unlike a tap, a failed drag is not tried again.
            auto dragged = driver.Drag(step.path, {step.byX, step.byY}, advanceFrame);
            if (!dragged) return FromError("drag " + dragged.Error());
            advanceFrame();
            return dragged;
        }
        case FlowStepKind::Screenshot:
            // Recorded before the capture, so screenshots() also lists a name whose capture
            // failed.
            shots.push_back(step.text);
            if (screenshotTaker) return screenshotTaker(step.text);
            platform::Log::Info("flow: screenshot \"{}\" requested (not captured: no renderer)",
                                step.text);
            return Outcome<void>::Success();
        case FlowStepKind::Outbox:
            return ReadOutbox(step);
        case FlowStepKind::ReadFile:
            return ReadFile(step);
        case FlowStepKind::WriteFile:
            return WriteFile(step);
        case FlowStepKind::Drive:
            return Drive(step);
        case FlowStepKind::Network:
            platform::Connectivity::Current().SetSimulatedOffline(!step.online);
            advanceFrame();
            return Outcome<void>::Success();
    }
    // Reached only when kind holds a value that none of the cases covers.
    return FromError("unknown step");
}

Outcome<void> FlowRunner::ActWhenSettled(const std::function<Outcome<void>()>& act) {
    platform::Engine& engine = ui.engine();
    const double deadline = engine.time.unscaledTime + ACTION_SETTLE_SECONDS;
    // The first attempt is immediate, so an action that works at once costs no frames here. At 60
    // frames per second a failing one is repeated for about 60 frames, and the error returned is
    // that of the last attempt. `act` must therefore be harmless to call again after a failure.
    auto result = act();
    while (!result && engine.time.unscaledTime < deadline) {
        advanceFrame();
        result = act();
    }
    return result;
}

Outcome<void> FlowRunner::ReadOutbox(const FlowStep& step) {
    if (!outboxReader) return FromError("outbox: this run has no server outbox to read");
    auto to = ExpandVariables(step.text, variables);
    if (!to) return FromError("outbox " + to.Error());
    // The timeout is handed on as it is; how it is measured is up to the reader, not to this
    // class's engine clock.
    auto code = outboxReader(to.Value(), step.timeout);
    if (!code) return FromError(fmt::format("outbox {}: {}", to.Value(), code.Error()));
    // Replaces an earlier value of the same name, so a second outbox step can fetch a newer code
    // into the same variable.
    variables[step.variable] = code.Value();
    return Outcome<void>::Success();
}

Outcome<void> FlowRunner::ReadFile(const FlowStep& step) {
    auto file = ExpandVariables(step.path, variables);
    if (!file) return FromError("readFile " + file.Error());
    // The path may hold variables, but the pattern is taken literally. It is compiled once,
    // outside the loop, and needs a group because the group is what gets stored: port=(\d+) on a
    // file holding "port=8080" stores "8080".
    const RE2 pattern(step.text);
    if (!pattern.ok() || pattern.NumberOfCapturingGroups() < 1)
        return FromError(fmt::format("readFile: \"{}\" is no pattern with a group", step.text));
    platform::Engine& engine = ui.engine();
    const double deadline = engine.time.unscaledTime + step.timeout;
    while (true) {
        // Opened and read afresh on every pass, so a file that does not exist yet, or is still
        // growing, is simply tried again on the next frame.
        std::ifstream in(file.Value());
        std::stringstream text;
        text << in.rdbuf();
        std::string value;
        if (in && RE2::PartialMatch(text.str(), pattern, &value)) {
            variables[step.variable] = value;
            return Outcome<void>::Success();
        }
        // Tested after the read, so even a timeout of 0 looks at the file once.
        if (engine.time.unscaledTime >= deadline)
            return FromError(fmt::format("readFile {}: no match of \"{}\" within {} s",
                                         file.Value(), step.text, step.timeout));
        advanceFrame();
    }
}

Outcome<void> FlowRunner::WriteFile(const FlowStep& step) {
    // Path and text are both expanded before the disk is touched, so an unknown variable leaves no
    // partial file behind.
    auto file = ExpandVariables(step.path, variables);
    if (!file) return FromError("writeFile " + file.Error());
    auto text = ExpandVariables(step.text, variables);
    if (!text) return FromError("writeFile " + text.Error());
    // Written whole under another name first: a reader never sees half of it.
    const std::string partial = file.Value() + ".partial";
    {
        // The inner scope closes the stream, and so flushes it, before the rename below makes the
        // file visible under its final name.
        std::ofstream out(partial, std::ios::trunc);
        out << text.Value();
        if (!out) return FromError(fmt::format("writeFile {}: cannot write", file.Value()));
    }
    std::error_code error;
    // The partial file sits in the same folder as the target, which keeps this a plain rename, and
    // an existing target is replaced. The error_code overload reports failure without throwing.
    std::filesystem::rename(partial, file.Value(), error);
    if (error) return FromError(fmt::format("writeFile {}: {}", file.Value(), error.message()));
    return Outcome<void>::Success();
}

namespace {

/// The player's car, else the bike the bike camera follows (a practice ride).
platform::GameObject* PlayerVehicle(const platform::Engine& engine) {
    if (platform::CarController* car = platform::PlayerVehicles::ActivePlayerVehicle(engine))
        return &car->gameObject();
    const platform::BikeFollowCamera* camera = platform::PlayerVehicles::BikeCamera(engine);
    // Null stands for "no vehicle yet", which Drive answers by running another frame.
    return camera && camera->player ? &camera->player->gameObject() : nullptr;
}

}  // namespace

Outcome<void> FlowRunner::Drive(const FlowStep& step) {
    platform::Engine& engine = ui.engine();
    const double deadline = engine.time.unscaledTime + step.timeout;
    platform::GameObject* vehicle = PlayerVehicle(engine);
    // The vehicle is looked up before the deadline is tested, so one that is already there is
    // accepted even with a timeout of 0.
    while (!vehicle) {
        if (engine.time.unscaledTime >= deadline)
            return FromError(fmt::format("drive: no vehicle of the player within {} s (scene {})",
                                         step.timeout, engine.scenes.ActiveSceneName()));
        advanceFrame();
        vehicle = PlayerVehicle(engine);
    }
    // A second drive step on the same vehicle changes the throttle of the driver it already has.
    auto* driver = vehicle->GetComponent<platform::AutoDriver>();
    // This local is the vehicle's AutoDriver and hides the runner's UI driver of the same name for
    // the rest of the method.
    if (!driver) driver = vehicle->AddComponent<platform::AutoDriver>();
    driver->roadLayers = TrackLayers::RoadMask();
    driver->throttle = step.throttle;
    platform::Log::Info("flow: driving the {} at throttle {}", vehicle->name, step.throttle);
    // The step ends one frame after the throttle is set and does not wait for the ride; later wait
    // steps give the vehicle time to move.
    advanceFrame();
    return Outcome<void>::Success();
}

// A scene counts as reached when it is active here or when the current room's state names it, so a
// wait can pass on the room's word before the local scene has changed. With no client, room or
// scene value, only the active scene decides.
bool FlowRunner::SceneReached(const std::string& scene) const {
    if (ui.engine().scenes.ActiveSceneName() == scene) return true;
    const platform::RoomClient* client = platform::RoomClient::Current();
    const platform::Room* room = client ? client->CurrentRoom() : nullptr;
    const std::string* synced = room && room->scene ? room->scene->AsString() : nullptr;
    return synced && *synced == scene;
}

Outcome<void> FlowRunner::CheckText(const FlowStep& step) const {
    auto text = driver.ReadText(step.path);
    if (!text) return FromError("expectText " + text.Error());
    // The whole text has to match exactly, unlike a waitFor without a path, which accepts a part
    // of a label.
    if (text.Value() != step.text)
        return FromError(fmt::format("expectText {}: expected \"{}\", found \"{}\"", step.path,
                                     step.text, text.Value()));
    return Outcome<void>::Success();
}

Outcome<void> FlowRunner::CheckPicture(const FlowStep& step) const {
    auto image = driver.Get<platform::Image>(step.path);
    if (!image) return FromError("expectPicture " + image.Error());
    // Only the file name without folder and extension is compared: a sprite "ui/flags/red.png"
    // matches "red". The error quotes the full sprite path to show where a wrong picture came
    // from.
    const std::string shown = std::filesystem::path(image.Value()->sprite).stem().string();
    if (shown != step.text)
        return FromError(fmt::format("expectPicture {}: expected \"{}\", found \"{}\"", step.path,
                                     step.text, image.Value()->sprite));
    return Outcome<void>::Success();
}

Outcome<void> FlowRunner::WaitFor(const FlowStep& step) {
    platform::Engine& engine = ui.engine();
    const double deadline = engine.time.unscaledTime + step.timeout;
    // The filled fields choose the condition: a scene wins over everything else, a path alone
    // waits for that element, a text alone for any label containing it, and both together for that
    // element to be shown with exactly that text.
    auto done = [&] {
        if (!step.scene.empty()) return SceneReached(step.scene);
        if (step.text.empty()) return driver.IsShown(step.path);
        if (step.path.empty()) return AnyTextShows(step.text);
        auto text = driver.ReadText(step.path);
        return text && text.Value() == step.text && driver.IsShown(step.path);
    };
    while (!done()) {
        // The condition has just been tested for this frame, so the step fails only if it does not
        // hold at the deadline either.
        if (engine.time.unscaledTime >= deadline) {
            if (!step.text.empty() && !step.path.empty()) {
                // Read again for the message, which then quotes the text found or, if the element
                // cannot be read, the reason.
                auto text = driver.ReadText(step.path);
                return FromError(fmt::format("waitFor {}: \"{}\" not shown within {} s; found {}",
                                             step.path, step.text, step.timeout,
                                             text ? "\"" + text.Value() + "\"" : text.Error()));
            }
            if (!step.scene.empty())
                return FromError(
                    fmt::format("waitFor scene {}: not reached within {} s (active: {})",
                                step.scene, step.timeout, engine.scenes.ActiveSceneName()));
            const std::string what = step.text.empty() ? step.path : "\"" + step.text + "\"";
            return FromError(fmt::format("waitFor {}: not shown within {} s; shown: {}", what,
                                         step.timeout, driver.DescribeShown()));
        }
        advanceFrame();
    }
    return Outcome<void>::Success();
}

bool FlowRunner::AnyTextShows(const std::string& text) const {
    platform::SceneManager& scenes = ui.engine().scenes;
    // Objects in the persistent scene are not among the active scene's roots, so both lists are
    // joined to find labels there too.
    std::vector<platform::GameObject*> roots = scenes.ActiveScene().GetRootGameObjects();
    for (platform::GameObject* kept : scenes.PersistentScene().GetRootGameObjects())
        roots.push_back(kept);
    for (platform::GameObject* root : roots) {
        for (platform::Text* label : root->GetComponentsInChildren<platform::Text>()) {
            const platform::Canvas* canvas = platform::Canvas::Of(label->gameObject());
            // A label without a canvas, or on one that is not drawn, does not count. The search is
            // a case-sensitive substring match: "Win" is found in "You Win!" but not in "winner".
            if (canvas && canvas->IsDrawn() && label->PlainText().find(text) != std::string::npos)
                return true;
        }
    }
    return false;
}

void FlowRunner::Advance(double seconds) {
    platform::Engine& engine = ui.engine();
    const double until = engine.time.unscaledTime + seconds;
    // The small tolerance absorbs rounding in the summed frame times. If 60 frames of 1/60 s add
    // up to a hair under 1 s, a wait of 1 s still ends after 60 frames and not 61.
    while (engine.time.unscaledTime < until - 1e-9)
        advanceFrame();
}

}  // namespace Korvane::App
