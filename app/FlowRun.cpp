#include "app/FlowRun.h"

#include "app/Flow.h"
#include "app/FlowRunner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/SceneFiles.h"

namespace Korvane::App {

int RunFlowFile(platform::Engine& engine, platform::UiSystem& ui, const CommandLine& options) {
    auto flow = LoadFlowFile(options.flow);
    if (!flow) {
        platform::Log::Error("flow failed: {}", flow.Error());
        return 2;
    }
    platform::FrameClock clock(options.fast ? platform::FrameClock::Mode::Fast
                                            : platform::FrameClock::Mode::Real);
    auto advance = [&] { engine.Tick(clock.NextFrame(engine.time.targetFrameRate)); };
    if (!flow.Value().scene.empty()) {
        const std::string& scene = flow.Value().scene;
        if (!engine.scenes.IsRegistered(scene)) {
            if (auto registered = platform::SceneFiles::Register(engine, scene); !registered) {
                platform::Log::Error("flow failed: {}: scene {}: {}", options.flow, scene,
                                     registered.Error());
                return 2;
            }
        }
        engine.scenes.LoadScene(scene);
    }
    // The first frame applies the load, the second starts the scene's components.
    advance();
    advance();
    FlowRunner runner(ui, advance);
    auto result = runner.Run(flow.Value());
    if (!result) {
        platform::Log::Error("flow failed: {}", result.Error());
        return 1;
    }
    platform::Log::Info("flow passed: {} ({} steps, {:.2f} s simulated)", options.flow,
                        flow.Value().steps.size(), engine.time.unscaledTime);
    return 0;
}

}  // namespace Korvane::App
