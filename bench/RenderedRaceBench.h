#pragma once
// The race scene of RaceBenchScene.h drawn offscreen at 720x1280 under its in-race screen, for the
// benchmarks of a rendered race (frame time, memory).
#include "bench/RaceBenchScene.h"
#include "platform/device/Connectivity.h"
#include "platform/render/GlRenderer.h"
#include "platform/widgets/UiSystem.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace Korvane::Bench {

struct RenderedRaceBench {
    RaceBenchScene scene;
    platform::Connectivity network{platform::ServerEndpoint{}};
    platform::UiSystem ui{scene.sim.engine()};
    std::unique_ptr<platform::GlRenderer> renderer;

    /// The renderer, then the race; empty when both are up, else what failed.
    std::string Start() {
        platform::Connectivity::SetCurrent(&network);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        platform::GlRenderer::Options options;
        options.offscreen = true;
        renderer = std::make_unique<platform::GlRenderer>(scene.sim.engine(), ui, options);
        if (!renderer->ok()) return "no renderer: " + renderer->error();
        return scene.Start();
    }
};

}  // namespace Korvane::Bench
