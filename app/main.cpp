// The `korvane` client: sets up the data folder, build settings and settings store, then runs.
#include "app/CommandLine.h"
#include "app/FlowRun.h"
#include "app/HeadlessRun.h"
#include "core/AppInfo.h"
#include "core/GameComponents.h"
#include "track/TrackLayers.h"
#include "platform/device/DeviceServices.h"
#include "platform/engine/BuildSettings.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/PlatformComponents.h"
#include "platform/prefabs/SceneFiles.h"
#include "platform/store/OpenSecureStore.h"
#include "platform/store/OpenSettingsStore.h"
#include "platform/widgets/UiSystem.h"

#include <cstdio>

int main(int argc, char** argv) {
    using namespace Korvane::App;
    CommandLine options;
    if (auto exitCode = ParseCommandLine(argc, argv, options)) return *exitCode;
    if (options.version) {
        std::printf("korvane %s\n", std::string(Korvane::BuildVersion()).c_str());
        return 0;
    }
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
    if (!options.headless) {
        platform::Log::Error("this build has no window yet; run with --headless");
        return 2;
    }
    platform::RegisterPlatformComponents();
    Korvane::RegisterGameComponents();
    Korvane::TrackLayers::Register();  // layer names before any template or mask uses them
    platform::Engine engine;
    platform::UiSystem ui(engine);
    platform::DeviceServices::Options deviceOptions;
    deviceOptions.probeInBackground = !options.noNetworkProbe;
    platform::DeviceServices device(engine, deviceOptions);
    // A scene file that does not validate is logged and left unregistered; the run goes on.
    const platform::SceneFiles::Report scenes = platform::SceneFiles::RegisterAll(engine);
    for (const std::string& error : scenes.errors)
        platform::Log::Error("{}", error);
    if (!options.scene.empty()) {
        if (!engine.scenes.IsRegistered(options.scene)) {
            if (auto registered = platform::SceneFiles::Register(engine, options.scene);
                !registered) {
                platform::Log::Error("{}", registered.Error());
                return 2;
            }
        }
        engine.scenes.LoadScene(options.scene);
    }
    if (!options.flow.empty()) return RunFlowFile(engine, ui, options);
    return RunHeadless(engine, options);
}
