/*
 * Turns argv into a CommandLine and hands some of its values on to the rest of the program.
 * DeclareOptions binds options to fields and attaches validators, so a malformed value is refused
 * while CLI11 parses. ParseCommandLine then normalises the keys, fills in an implied flag and
 * refuses combinations that do not fit together. ApplyBuildSettingOptions has to wait until the
 * build settings are loaded, since it overrides entries in them. No state is kept here between
 * calls; the CommandLine is all that the functions share.
 */
#include "app/CommandLine.h"

#include "core/ActionFramework/SetDebugStatus.h"
#include "platform/engine/BuildSettings.h"
#include "platform/engine/DataFolder.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <cstdio>
#include <iostream>

namespace Korvane::App {
namespace {

constexpr int MIN_WINDOW_SIDE = 64;    ///< pixels
constexpr int MAX_WINDOW_SIDE = 8192;  ///< pixels

/// An address of one of the schemes, with a host after it.
CLI::Validator Address(std::vector<std::string> schemes, std::string name) {
    // The schemes are captured by value because the option keeps this validator and runs it at
    // parse time, after the parameter is gone. An empty return accepts the value; any other text
    // is the error shown.
    return CLI::Validator(
        [schemes](std::string& value) -> std::string {
            for (const std::string& scheme : schemes) {
                const std::string prefix = scheme + "://";
                if (value.rfind(prefix, 0) == 0 && value.size() > prefix.size() &&
                    value.find_first_of(" \t\r\n") == std::string::npos)
                    return {};
            }
            std::string allowed;
            for (const std::string& scheme : schemes)
                allowed += (allowed.empty() ? "" : " or ") + scheme + "://";
            return "expected an address starting with " + allowed + ", got \"" + value + "\"";
        },
        "URL", std::move(name));
}

// Two hex digits make one byte, so "abc" is refused for its length and "ag" for its second
// character. Either letter case passes and the value is left as typed; ParseCommandLine raises it
// to upper case later.
std::string CheckHexKey(std::string& value) {
    if (value.empty() || value.size() % 2 != 0)
        return "a pinned key is an even number of hex digits, got \"" + value + "\"";
    // The cast matters here and in the other digit checks: isxdigit and isdigit are undefined for
    // a negative char, which a non-ASCII byte can be.
    for (char c : value)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return "a pinned key is hex digits only, got \"" + value + "\"";
    return {};
}

// The length is checked before the digits, so "90000 0001" passes the first test with its ten
// characters and fails on the blank. A country prefix is refused as well.
std::string CheckPhone(std::string& value) {
    if (value.size() != 10) return "a mobile number is ten digits, got \"" + value + "\"";
    for (char c : value)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return "a mobile number is digits only, got \"" + value + "\"";
    return {};
}

// Splits at the first x or X and writes to `out` only when both sides are good, so a refused value
// leaves the default size in place. "720x1280" splits at index 3 into 720 and 1280.
std::string ParseWindow(const std::string& value, CommandLine& out) {
    const size_t x = value.find_first_of("xX");
    auto number = [](const std::string& text, int& result) {
        // At most five characters, all digits, keep std::stoi from throwing: the largest text it
        // can see is 99999, which fits an int and then fails the range check. A sign is refused as
        // a non-digit, while leading zeros are fine, "00720" being 720.
        if (text.empty() || text.size() > 5) return false;
        for (char c : text)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        result = std::stoi(text);
        return result >= MIN_WINDOW_SIDE && result <= MAX_WINDOW_SIDE;
    };
    int w = 0, h = 0;
    // The npos test has to come first, because npos + 1 wraps to 0 and the height would then be
    // read from the whole text. A second x, as in "64x64x64", leaves "64x64" for the height and
    // fails the digit check.
    if (x == std::string::npos || !number(value.substr(0, x), w) || !number(value.substr(x + 1), h))
        return "--window takes WIDTHxHEIGHT in pixels, each " + std::to_string(MIN_WINDOW_SIDE) +
               " to " + std::to_string(MAX_WINDOW_SIDE) + ", got \"" + value + "\"";
    out.windowWidth = w;
    out.windowHeight = h;
    return {};
}

}  // namespace

// The options hold references to the fields of `out`, which must therefore outlive the parsing of
// `app`. A field whose option is not given keeps the default from CommandLine.
void DeclareOptions(CLI::App& app, CommandLine& out) {
    app.add_flag("--headless", out.headless, "Run without a window");
    app.add_flag("--render", out.render,
                 "With --headless: draw every frame offscreen (no display needed) for screenshots");
    app.add_flag("--fast", out.fast, "Advance simulated time as fast as the CPU allows");
    app.add_flag("--profile", out.profile, "Print per-frame timings at exit");
    app.add_flag("--version", out.version, "Print the version and exit");
    app.add_option("--seconds", out.seconds,
                   "Run this many seconds, then exit (0: until stopped); with --bot the "
                   "wall-clock bound of its races, failing when they are not done")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", out.dataDir,
                   "Data folder (default $XDG_DATA_HOME/korvane, ~/.local/share/korvane)");
    app.add_option("--config", out.configFile, "Local build-settings override file");
    // An option bound to a vector would otherwise go on taking the words that follow it. With this
    // each --set takes one value, and the option is repeated for more.
    app.add_option("--set", out.settings, "Override a build setting: key=value")
        ->allow_extra_args(false);
    app.add_option("--flow", out.flow, "Run a flow file (YAML) headless and exit with its verdict");
    app.add_option("--scene", out.scene, "Load this scene at start");
    app.add_flag("--no-network-probe", out.noNetworkProbe,
                 "Do not probe the server; the network counts as reachable");
    app.add_option("--server", out.server,
                   "Game server base address, for production and staging alike (default: the "
                   "build settings; after scripts/setup the local https://127.0.0.1:8443)")
        ->check(Address({"https", "http"}, "server address"));
    // "AB,CD" is split at the comma first and each part is checked as a key of its own. Repeating
    // the option adds further keys.
    app.add_option("--pinned-key", out.pinnedKeys,
                   "Pinned public key(s) of the server, hex, comma-separated (default: the "
                   "build settings)")
        ->delimiter(',')
        ->allow_extra_args(false)
        ->check(CLI::Validator(CheckHexKey, "HEX", "hex key"));
    app.add_option("--rooms", out.rooms,
                   "Room service address (default: the build settings, ws://127.0.0.1:2567)")
        ->check(Address({"ws", "wss"}, "room service address"));
    // A callback instead of a bound field, because one text fills two fields. The ValidationError
    // it throws is a ParseError, so ParseCommandLine reports it like any other bad option and
    // returns 2.
    app.add_option_function<std::string>(
           "--window",
           [&out](const std::string& value) {
               if (auto error = ParseWindow(value, out); !error.empty())
                   throw CLI::ValidationError("--window", error);
           },
           "Window size WxH in pixels (default 720x1280)")
        ->type_name("WxH");
    app.add_option("--screenshot-dir", out.screenshotDir,
                   "Where screenshots go (default: screenshots/ in the data folder)");
    app.add_option("--capture", out.capture,
                   "Write the last frame to this PNG when the run ends (relative: in the "
                   "screenshot folder); needs a window or --render");
    app.add_flag("--bot", out.bot,
                 "With --headless: one player signs in, adds money and races through the "
                 "screens with AutoDriver; one JSON line per race");
    app.add_option("--races", out.races, "Bot: races to finish (default 1; 0: until stopped)")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--bot-setup", out.botSetup,
                 "Bot: only sign in and add --bot-deposit rupees when the wallet holds less");
    app.add_option("--bot-name", out.botName, "Bot: player name for the sign-up");
    app.add_option("--bot-phone", out.botPhone, "Bot: mobile number (ten digits)")
        ->check(CLI::Validator(CheckPhone, "DIGITS", "mobile number"));
    app.add_option("--bot-vehicle", out.botVehicle,
                   "Bot: car, bike, or follow (wait for a waiting player and take that race)")
        ->check(CLI::IsMember({"car", "bike", "follow"}));
    app.add_option("--bot-entry", out.botEntry,
                   "Bot: entry fee as the entry list shows it (default: the first paid entry)");
    app.add_option("--bot-deposit", out.botDeposit,
                   "Bot: rupees added through the gateway when the wallet is short (default 100)")
        ->check(CLI::Range(10, 10000));
    app.add_option("--bot-throttle", out.botThrottle, "Bot: throttle of its driver, 0 to 1")
        ->check(CLI::Range(0.05, 1.0));
    app.add_option("--bot-report", out.botReport,
                   "Bot: file the JSON lines are appended to (default: stdout)");
    app.add_option("--log-level", out.logLevel, "info (every line) or error (errors only)")
        ->check(CLI::IsMember({"info", "error"}));
}

// The result is the exit code to end with, or nullopt to go on. `out` may be partly filled when a
// code comes back.
std::optional<int> ParseCommandLine(int argc, const char* const* argv, CommandLine& out) {
    CLI::App app{"Korvane racing client"};
    DeclareOptions(app, out);
    // Everything after the operation's name is its arguments, dashes and all.
    CLI::App* api = app.add_subcommand(
        "api", "Run one server operation and print its reply: api <Operation> [arguments...]");
    api->prefix_command();
    // CallForHelp derives from ParseError in CLI11, so its handler must stand first; the other way
    // round, --help would be reported as an error with code 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "korvane: " << e.what() << "\n\n" << app.help();
        return 2;
    }
    // The build settings write keys in upper-case hex; a key typed in lower case is the same key.
    for (std::string& key : out.pinnedKeys)
        for (char& c : key)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The subcommand declares no options of its own, so the words after it end up in remaining():
    // `api Op 5 --x` gives Op, 5 and --x.
    if (api->parsed()) {
        out.api = true;
        out.apiArgs = api->remaining();
    }
    // --render only has a meaning together with --headless, so `--flow a.yaml --render` switches
    // headless on instead of asking for it to be typed.
    if (out.render && !out.headless && !out.flow.empty()) out.headless = true;
    // Name and phone are required with --bot-setup too, and an empty text counts as not given.
    if (out.bot && (!out.headless || out.render || !out.flow.empty() || out.botName.empty() ||
                    out.botPhone.empty())) {
        std::cerr << "korvane: --bot needs --headless, --bot-name and --bot-phone, and neither "
                     "--flow nor --render\n\n"
                  << app.help();
        return 2;
    }
    // A headless run without --render draws no picture that could be written. `--headless
    // --capture a.png` ends with 2; adding --render or dropping --headless lets it pass.
    if (!out.capture.empty() && out.headless && !out.render) {
        std::cerr << "korvane: --capture needs a window or --render\n\n" << app.help();
        return 2;
    }
    return std::nullopt;
}

// An empty option means it was not given, and the loaded setting then stays untouched.
void ApplyBuildSettingOptions(const CommandLine& options) {
    if (!options.server.empty()) {
        platform::BuildSettings::Set("productionBaseUrl", options.server);
        platform::BuildSettings::Set("stagingBaseUrl", options.server);
    }
    // The keys go in as one JSON array, not merged with the configured list: AB and CD become
    // ["AB","CD"].
    if (!options.pinnedKeys.empty())
        platform::BuildSettings::Set("pinnedPublicKeys", nlohmann::json(options.pinnedKeys));
    if (!options.rooms.empty()) platform::BuildSettings::Set("roomServiceAddress", options.rooms);
    // The scene's debug switch must not turn back on what the command line turned off.
    if (options.logLevel == "error")
        platform::BuildSettings::Set(Korvane::SetDebugStatus::BUILD_SETTING, false);
}

// Only builds the path and touches no disk. With no --screenshot-dir, "home" becomes
// screenshots/home.png in the data folder.
std::filesystem::path ScreenshotPath(const CommandLine& options, const std::string& name) {
    std::filesystem::path file(name);
    // Done before the test for an absolute path, so "/tmp/a" also becomes "/tmp/a.png". Whatever
    // follows the last dot counts as an extension: "run1.5" is kept as it is.
    if (!file.has_extension()) file += ".png";
    if (file.is_absolute()) return file;
    const std::filesystem::path folder = options.screenshotDir.empty()
                                             ? platform::DataFolder::File("screenshots")
                                             : std::filesystem::path(options.screenshotDir);
    return folder / file;
}

}  // namespace Korvane::App
