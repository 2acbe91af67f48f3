// The `korvane` client: sets up the data folder, build settings and settings store, then runs
// in a window, offscreen (--headless --render) or headless.
#include "app/ApiCommand.h"
#include "app/BotRun.h"
#include "app/CommandLine.h"
#include "app/FlowRun.h"
#include "app/HeadlessRun.h"
#include "app/ProgramServices.h"
#include "app/WindowRun.h"
#include "core/AppInfo.h"
#include "core/GameComponents.h"
#include "core/GameConstants.h"
#include "platform/device/DeviceServices.h"
#include "platform/engine/BuildSettings.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/PlatformComponents.h"
#include "platform/prefabs/SceneFiles.h"
#include "platform/render/AudioSystem.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/store/OpenSecureStore.h"
#include "platform/store/OpenSettingsStore.h"
#include "platform/widgets/UiSystem.h"
#include "track/TrackLayers.h"

#include <cstdio>
#include <iostream>
#include <memory>

namespace {

using Korvane::App::CommandLine;

/// Music and effects follow the player's settings, now and whenever they change.
void FollowAudioSettings() {
    platform::AudioSystem::SetMusicMuted(!Korvane::GameConstants::Music);
    platform::AudioSystem::SetSoundMuted(!Korvane::GameConstants::Sound);
    Korvane::GameConstants::OnMusicChanged.Subscribe(
        [] { platform::AudioSystem::SetMusicMuted(!Korvane::GameConstants::Music); });
    Korvane::GameConstants::OnSoundChanged.Subscribe(
        [] { platform::AudioSystem::SetSoundMuted(!Korvane::GameConstants::Sound); });
}

/// 0 when the scene is registered and loading, else the exit code. Without a scene the first
/// of the build order starts, except under a flow, which names its own.
int LoadStartScene(platform::Engine& engine, const std::string& scene, bool flow) {
    if (scene.empty()) {
        if (!flow) engine.scenes.LoadScene(0);
        return 0;
    }
    if (!engine.scenes.IsRegistered(scene)) {
        if (auto registered = platform::SceneFiles::Register(engine, scene); !registered) {
            platform::Log::Error("{}", registered.Error());
            return 2;
        }
    }
    engine.scenes.LoadScene(scene);
    return 0;
}

int Run(platform::Engine& engine, platform::UiSystem& ui, const CommandLine& options) {
    if (!options.flow.empty()) {
        // A flow drives the client headless; with --render its frames are drawn offscreen too.
        std::unique_ptr<platform::Renderer> renderer;
        platform::GlRenderer::Options offscreen;
        offscreen.width = options.windowWidth;
        offscreen.height = options.windowHeight;
        offscreen.offscreen = true;
        if (options.render) {
            auto gl = std::make_unique<platform::GlRenderer>(engine, ui, offscreen);
            if (!gl->ok()) return 1;
            renderer = std::move(gl);
        } else {
            renderer = std::make_unique<platform::NullRenderer>(engine);
        }
        return Korvane::App::RunFlowFile(engine, ui, options);
    }
    if (!options.headless || options.render)
        return Korvane::App::RunWithRenderer(engine, ui, options);
    platform::NullRenderer renderer(engine);
    if (options.bot) return Korvane::App::RunBot(engine, ui, options);
    return Korvane::App::RunHeadless(engine, options);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace Korvane::App;
    CommandLine options;
    if (auto exitCode = ParseCommandLine(argc, argv, options)) return *exitCode;
    if (options.version) {
        std::printf("korvane %s\n", std::string(Korvane::BuildVersion()).c_str());
        return 0;
    }
    platform::Log::SetNormalEnabled(options.logLevel != "error");
    // The reply of `korvane api` is the program's output; every log line goes to stderr.
    platform::Log::SetAllLinesToStderr(options.api || (options.bot && options.botReport.empty()));
    if (!options.dataDir.empty()) platform::DataFolder::SetPath(options.dataDir);
    if (!platform::DataFolder::Ensure()) return 1;
    // A store that cannot be opened is logged and replaced by one in memory: the run goes on.
    platform::OpenSettingsStore();
    platform::OpenSecureStore();
    const auto overrideFile = options.configFile.empty()
                                  ? platform::BuildSettings::DefaultOverrideFile()
                                  : std::filesystem::path(options.configFile);
    if (!platform::BuildSettings::Load(platform::BuildSettings::DefaultBuildFile(), overrideFile,
                                       options.settings))
        return 2;
    ApplyBuildSettingOptions(options);
    platform::RegisterPlatformComponents();
    Korvane::RegisterGameComponents();
    Korvane::TrackLayers::Register();  // layer names before any template or mask uses them
    // Headless runs are silent; a window plays sound where a device exists, else silently.
    platform::AudioSystem::Open(options.headless || options.api || !options.flow.empty());
    FollowAudioSettings();
    platform::Engine engine;
    platform::UiSystem ui(engine, {options.windowWidth, options.windowHeight, true});
    platform::DeviceServices::Options deviceOptions;
    deviceOptions.probeInBackground = !options.noNetworkProbe;
    platform::DeviceServices device(engine, deviceOptions);
    // A scene file that does not validate is logged and left unregistered; the run goes on.
    const platform::SceneFiles::Report scenes = platform::SceneFiles::RegisterAll(engine);
    for (const std::string& error : scenes.errors)
        platform::Log::Error("{}", error);
    if (options.api)
        return Korvane::App::RunApiCommand(engine, options.apiArgs, std::cout, std::cerr);
    Korvane::App::ProgramServices services(engine);
    if (const int code = LoadStartScene(engine, options.scene, !options.flow.empty())) return code;
    const int code = Run(engine, ui, options);
    platform::AudioSystem::Close();
    return code;
}
