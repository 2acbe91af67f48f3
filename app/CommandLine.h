#pragma once
// The options of the `korvane` program.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace Korvane::App {

struct CommandLine {
    bool headless = false;
    bool render = false;   ///< headless: draw offscreen with the GL renderer (screenshots)
    bool fast = false;     ///< simulated time as fast as the CPU allows
    bool profile = false;  ///< print the frame profiler's report at exit
    bool version = false;
    double seconds = 0;                   ///< run this long, then exit; 0 runs until interrupted
    std::string dataDir;                  ///< empty: the default data folder
    std::string configFile;               ///< the local override file; empty: the default
    std::vector<std::string> settings;    ///< key=value build-setting overrides
    std::string flow;                     ///< a flow file to run headless, then exit
    std::string scene;                    ///< a scene to load at start; empty: the first in order
    bool noNetworkProbe = false;          ///< assume the server reachable unless a flow says not
    std::string server;                   ///< game server base address; empty: build settings
    std::vector<std::string> pinnedKeys;  ///< hex public keys of the server; empty: build settings
    std::string rooms;                    ///< room service address; empty: build settings
    int windowWidth = 720;                ///< pixels
    int windowHeight = 1280;              ///< pixels
    std::string screenshotDir;  ///< where screenshots go; empty: screenshots/ in the data folder
    std::string capture;        ///< a PNG written with the last frame when the run ends
    std::string logLevel = "info";     ///< "info" or "error"
    bool api = false;                  ///< `korvane api <Operation> [arguments...]`
    bool bot = false;                  ///< headless: one player races through the screens
    int races = 1;                     ///< bot: races to finish; 0 until stopped
    bool botSetup = false;             ///< bot: only sign in and add money, then exit
    std::string botName;               ///< bot: player name at sign-up
    std::string botPhone;              ///< bot: mobile number, ten digits
    std::string botVehicle = "car";    ///< bot: car, bike, or follow (join a waiting player)
    std::string botEntry;              ///< bot: entry fee as listed; empty: the first paid one
    int botDeposit = 100;              ///< bot: rupees added whenever the wallet is short
    float botThrottle = 1;             ///< bot: AutoDriver's throttle, 0 to 1
    std::string botReport;             ///< bot: JSON lines go here; empty: stdout
    std::vector<std::string> apiArgs;  ///< the operation, then its arguments
};

/// Declares every option on `app`, bound to `out`. Kept apart from parsing so a subcommand
/// can be added to the same app beside them.
void DeclareOptions(CLI::App& app, CommandLine& out);

/// Parses argv; on --help prints the usage and returns 0; on an error prints what was wrong
/// and the usage to stderr and returns 2. Nothing when the run should go on.
std::optional<int> ParseCommandLine(int argc, const char* const* argv, CommandLine& out);

/// Puts the address options into the build settings (after they are loaded): --server sets
/// both the production and the staging base address, --pinned-key the pinned keys,
/// --rooms the room service, --log-level error the debug log switch.
void ApplyBuildSettingOptions(const CommandLine& options);

/// Where a screenshot of that name goes: as given when absolute, else in --screenshot-dir (or
/// screenshots/ of the data folder), with ".png" added when it has no extension.
std::filesystem::path ScreenshotPath(const CommandLine& options, const std::string& name);

}  // namespace Korvane::App
