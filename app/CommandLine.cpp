#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

namespace Korvane::App {

std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out) {
    CLI::App app{"Korvane racing client"};
    app.add_flag("--headless", out.headless, "Run without a window");
    app.add_flag("--fast", out.fast, "Advance simulated time as fast as the CPU allows");
    app.add_flag("--profile", out.profile, "Print per-frame timings at exit");
    app.add_flag("--version", out.version, "Print the version and exit");
    app.add_option("--seconds", out.seconds, "Run this many seconds, then exit (0: until stopped)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", out.dataDir, "Data folder (default ~/.local/share/korvane)");
    app.add_option("--config", out.configFile, "Local build-settings override file");
    app.add_option("--set", out.settings, "Override a build setting: key=value")
        ->allow_extra_args(false);
    app.add_option("--flow", out.flow, "Run a flow file (YAML) headless and exit with its verdict");
    app.add_option("--scene", out.scene, "Load this scene at start");
    app.add_flag("--no-network-probe", out.noNetworkProbe,
                 "Do not probe the server; the network counts as reachable");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return std::nullopt;
}

}  // namespace Korvane::App
