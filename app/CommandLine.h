#pragma once
// The options of the `korvane` program.
#include <optional>
#include <string>
#include <vector>

namespace Korvane::App {

struct CommandLine {
    bool headless = false;
    bool fast = false;     ///< simulated time as fast as the CPU allows
    bool profile = false;  ///< print the frame profiler's report at exit
    bool version = false;
    double seconds = 0;                 ///< run this long, then exit; 0 runs until interrupted
    std::string dataDir;                ///< empty: the default data folder
    std::string configFile;             ///< the local override file; empty: the default
    std::vector<std::string> settings;  ///< key=value build-setting overrides
    std::string flow;                   ///< a flow file to run headless, then exit
    std::string scene;                  ///< a scene to load at start; empty: the first in order
    bool noNetworkProbe = false;        ///< assume the server reachable unless a flow says not
};

/// Parses argv; on --help or an error prints and returns the exit code to use.
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out);

}  // namespace Korvane::App
