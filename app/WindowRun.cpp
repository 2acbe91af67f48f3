/*
 * Runs the engine with an OpenGL renderer, in a window or, for headless runs, on an offscreen
 * surface. Each pass of the loop drains the SDL events through WindowInput, which returns the few
 * actions handled here, then ticks one frame. WindowState keeps three sizes in step: the window,
 * its drawable pixels and the UI layout. In window mode it also answers the screens' orientation
 * requests, for which the UI's own handling is switched off until the loop ends.
 */
#include "app/WindowRun.h"

#include "platform/device/ApplicationEvents.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/FrameProfiler.h"
#include "platform/engine/Log.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/WindowInput.h"
#include "platform/widgets/UiSystem.h"

#include <SDL.h>

#include <fmt/chrono.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>

namespace Korvane::App {
namespace {

// Set in a signal handler, where little besides writing such a flag is allowed; the loop reads it
// between frames.
volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
    stopRequested = 1;
}

/// The window's size on this display: the UI's size, shrunk (keeping its shape) to fit.
void FitToDisplay(int& width, int& height) {
    SDL_Rect usable{};
    // Without a usable display size the requested size stays as it is.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // The 1.0 prevents enlarging. For a 1080 by 1920 UI on a 1600 by 900 area the height decides:
    // 0.92 * 900 / 1920 is about 0.431, so the window becomes roughly 465 by 828.
    const double scale = std::min({1.0, 0.92 * usable.w / width, 0.92 * usable.h / height});
    width = static_cast<int>(width * scale);
    height = static_cast<int>(height * scale);
}

/// Window events the loop acts on; the rest went to the UI already.
struct WindowState {
    platform::GlRenderer& renderer;
    platform::UiSystem& ui;
    platform::WindowInput& input;
    double pixelsPerPoint = 1;  ///< UI pixels per window drawable pixel, kept on resize
    int fittedWidth = 0;        ///< drawable pixels the window was given to show the UI size
    int fittedHeight = 0;
    int uiWidth = 0;  ///< the UI size asked for, while the window keeps its fitted size
    int uiHeight = 0;

    // The window size is in the units of SDL's mouse events and goes to the input; the drawable
    // size can be larger on high-density displays and decides the layout.
    void Resized() {
        int w = 0, h = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(renderer.window(), &w, &h);
        SDL_GL_GetDrawableSize(renderer.window(), &dw, &dh);
        // The window as fitted shows exactly the asked size (no rounding of the scale);
        // a window the player resized shows more or less of the layout at the same scale.
        if (dw == fittedWidth && dh == fittedHeight)
            ui.screen().SetSize(uiWidth, uiHeight);
        else if (dw == fittedHeight && dh == fittedWidth)
            ui.screen().SetSize(uiHeight, uiWidth);
        else
            ui.screen().SetSize(static_cast<int>(std::lround(dw * pixelsPerPoint)),
                                static_cast<int>(std::lround(dh * pixelsPerPoint)));
        input.SetWindowSize(w, h);
    }
    void Orient(platform::ScreenOrientation orientation) {
        if (orientation == platform::ScreenOrientation::AutoRotation) return;
        int w = 0, h = 0;
        SDL_GetWindowSize(renderer.window(), &w, &h);
        // A square window counts as portrait. The sides are swapped only when the shape disagrees,
        // so a repeated request leaves the window alone.
        if (platform::IsPortrait(orientation) != (h >= w))
            SDL_SetWindowSize(renderer.window(), h, w);
        ui.screen().SetOrientation(orientation);
        // Called directly so the layout follows at once, without waiting for a resize event.
        Resized();
    }
};

}  // namespace

int RunWithRenderer(platform::Engine& engine, platform::UiSystem& ui, const CommandLine& options) {
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    const bool offscreen = options.headless;
    platform::GlRenderer::Options rendererOptions;
    rendererOptions.width = options.windowWidth;
    rendererOptions.height = options.windowHeight;
    rendererOptions.offscreen = offscreen;
    platform::GlRenderer renderer(engine, ui, rendererOptions);
    if (!renderer.ok()) {
        platform::Log::Error("no {} could be opened: {}",
                             offscreen ? "offscreen surface" : "window", renderer.error());
        return 1;
    }
    platform::WindowInput input(ui);
    WindowState window{renderer, ui, input};
    platform::SubscriptionId orientation = 0;
    if (!offscreen) {
        int w = options.windowWidth, h = options.windowHeight;
        FitToDisplay(w, h);
        SDL_SetWindowSize(renderer.window(), w, h);
        SDL_SetWindowPosition(renderer.window(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(renderer.window(), &dw, &dh);
        // A 1080 wide UI in 540 drawable pixels gives 2; if the player then resizes to 600 by
        // 1000, the layout becomes 1200 by 2000.
        window.pixelsPerPoint = dw > 0 ? static_cast<double>(options.windowWidth) / dw : 1;
        window.fittedWidth = dw;
        window.fittedHeight = dh;
        window.uiWidth = options.windowWidth;
        window.uiHeight = options.windowHeight;
        // Needs the fields above: with the fitted size still 0 it would take the rounded branch.
        window.Resized();
        // The window turns itself for the screens' orientation requests.
        ui.screen().applyRequests = false;
        // The handler holds a reference to the local `window`, so it must be unsubscribed before
        // this function returns.
        orientation = ui.screen().orientationRequested.Subscribe(
            [&window](platform::ScreenOrientation o) { window.Orient(o); });
        SDL_StartTextInput();
    }
    platform::FrameProfiler::Get().Enable(options.profile);
    platform::FrameClock clock(options.fast ? platform::FrameClock::Mode::Fast
                                            : platform::FrameClock::Mode::Real);
    bool quit = false;
    while (!quit && !stopRequested && !engine.QuitRequested()) {
        if (options.seconds > 0 && engine.time.unscaledTime >= options.seconds - 1e-9) break;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            using Action = platform::WindowInput::Action;
            switch (input.Handle(event)) {
                case Action::Quit:
                    quit = true;
                    break;
                case Action::Resized:
                    window.Resized();
                    break;
                case Action::Screenshot: {
                    const auto name =
                        fmt::format("korvane-{:%Y%m%d-%H%M%S}", fmt::localtime(std::time(nullptr)));
                    const auto path = ScreenshotPath(options, name);
                    if (renderer.Capture(path))
                        platform::Log::Info("screenshot: {}", path.string());
                    break;
                }
                case Action::FocusLost:
                    platform::ApplicationEvents::focusChanged.Raise(false);
                    break;
                case Action::FocusGained:
                    platform::ApplicationEvents::focusChanged.Raise(true);
                    break;
                case Action::Minimised:
                    platform::ApplicationEvents::paused.Raise(true);
                    break;
                case Action::Restored:
                    platform::ApplicationEvents::paused.Raise(false);
                    break;
                case Action::None:
                    break;
            }
        }
        // A quit event only leaves the switch, and the queue is still drained; this check then
        // ends the loop without another tick.
        if (quit) break;
        engine.Tick(clock.NextFrame(engine.time.targetFrameRate));
    }
    // The id is still 0 in offscreen runs, which did not subscribe.
    if (orientation) ui.screen().orientationRequested.Unsubscribe(orientation);
    ui.screen().applyRequests = true;
    int code = 0;
    // Taken after the loop, so it shows the final state; unlike a screenshot asked for during the
    // run, a failure here changes the exit code.
    if (!options.capture.empty()) {
        const auto path = ScreenshotPath(options, options.capture);
        if (renderer.Capture(path))
            platform::Log::Info("screenshot: {}", path.string());
        else
            code = 1;
    }
    platform::Log::Info("{} run ended after {} frames, {:.2f} s",
                        offscreen ? "offscreen" : "window", engine.time.frameCount,
                        engine.time.unscaledTime);
    if (options.profile) std::fputs(platform::FrameProfiler::Get().FormatReport().c_str(), stdout);
    return code;
}

}  // namespace Korvane::App
