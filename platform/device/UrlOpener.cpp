/*
 * Checks a web address, then either hands it to a launcher program or just notes it. Open runs
 * Problem first, then looks at the launch switch and the display, and starts the program last;
 * each path through it makes one record with the outcome. The switch and the program name are
 * process-wide state shared by the callers: the switch is atomic, the name sits behind a mutex.
 */
#include "platform/device/UrlOpener.h"

#include "platform/device/JsonlRecorder.h"
#include "platform/device/ProcessLauncher.h"
#include "platform/engine/BuildSettings.h"
#include "platform/engine/Log.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace platform {
namespace {

enum class LaunchSwitch { FromEnvironment, On, Off };

std::atomic<LaunchSwitch>& Switch() {
    static std::atomic<LaunchSwitch> value{LaunchSwitch::FromEnvironment};
    return value;
}

struct Launcher {
    std::mutex mutex;
    std::string program = "xdg-open";
};

Launcher& LauncherState() {
    static Launcher launcher;
    return launcher;
}

// A variable that is set but empty counts as no display.
bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char lower, char c) {
               return std::tolower(static_cast<unsigned char>(c)) == lower;
           });
}

const char* OutcomeName(UrlOpener::Outcome outcome) {
    switch (outcome) {
        case UrlOpener::Outcome::Launched:
            return "launched";
        case UrlOpener::Outcome::Recorded:
            return "recorded";
        case UrlOpener::Outcome::Rejected:
            return "rejected";
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // when a new outcome lacks a name.
    return "unknown";
}

void Record(std::string_view url, UrlOpener::Outcome outcome, std::string_view reason = {}) {
    static JsonlRecorder recorder(UrlOpener::RECORD_FILE);
    nlohmann::json fields = {{"url", std::string(url)}, {"outcome", OutcomeName(outcome)}};
    if (!reason.empty()) fields["reason"] = std::string(reason);
    recorder.Append("open-url", fields);
}

}  // namespace

std::optional<std::string> UrlOpener::Problem(std::string_view url) {
    if (url.empty()) return "empty address";
    // Counted in bytes: 8192 pass, 8193 do not.
    if (url.size() > MAX_URL_LENGTH) return "address too long";
    const bool control = std::any_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and fall below 0x20;
        // the cast keeps them acceptable.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
    if (control) return "control character in the address";
    size_t schemeLength = 0;
    if (StartsWithNoCase(url, "https://")) {
        schemeLength = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        schemeLength = 7;
    } else {
        return "only http and https addresses are opened";
    }
    const std::string_view rest = url.substr(schemeLength);
    if (rest.empty() || rest.find_first_of("/?#") == 0) return "no host in the address";
    return std::nullopt;
}

// The shown text is cut to the length limit, and invalid UTF-8 is replaced, because dump() would
// otherwise throw on it.
UrlOpener::Outcome UrlOpener::Open(std::string_view url) {
    // Quoted as JSON text: the address may hold anything, including line breaks.
    const std::string shown = nlohmann::json(std::string(url.substr(0, MAX_URL_LENGTH)))
                                  .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (const std::optional<std::string> problem = Problem(url)) {
        Log::Error("open-url: refused {}: {}", shown, *problem);
        // Cut as well, so a huge refused address does not swell the record file.
        Record(url.substr(0, MAX_URL_LENGTH), Outcome::Rejected, *problem);
        return Outcome::Rejected;
    }
    if (!LaunchEnabled() || !HasDisplay()) {
        Log::Info("open-url: {} (not launched: {})", shown,
                  LaunchEnabled() ? "no display" : "browser launching is off");
        Record(url, Outcome::Recorded);
        return Outcome::Recorded;
    }
    // Copied out so the lock is not held while the process is started.
    std::string program;
    {
        Launcher& launcher = LauncherState();
        std::lock_guard lock(launcher.mutex);
        program = launcher.program;
    }
    const std::optional<pid_t> child = ProcessLauncher::Spawn({program, std::string(url)});
    if (!child) {
        // The address itself was fine, so the outcome is Recorded, not Rejected; the reason sets
        // this case apart from a missing display or a switch that is off.
        Record(url, Outcome::Recorded, "browser did not start");
        return Outcome::Recorded;
    }
    ProcessLauncher::ReapInBackground(*child);
    Log::Info("open-url: {} (launched)", shown);
    Record(url, Outcome::Launched);
    return Outcome::Launched;
}

void UrlOpener::SetLaunchEnabled(std::optional<bool> enabled) {
    Switch() = !enabled ? LaunchSwitch::FromEnvironment
                        : (*enabled ? LaunchSwitch::On : LaunchSwitch::Off);
}

bool UrlOpener::LaunchEnabled() {
    // An explicit On or Off wins; the environment is read only when neither is set, and anew on
    // each call.
    switch (Switch().load()) {
        case LaunchSwitch::On:
            return true;
        case LaunchSwitch::Off:
            return false;
        case LaunchSwitch::FromEnvironment:
            break;
    }
    const char* off = std::getenv("KORVANE_NO_BROWSER");
    // Unset, empty and "0" leave launching on. Other values turn it off, even "false".
    return !off || !*off || std::string_view(off) == "0";
}

void UrlOpener::SetLauncherProgram(std::string program) {
    Launcher& launcher = LauncherState();
    std::lock_guard lock(launcher.mutex);
    launcher.program = std::move(program);
}

std::string UrlOpener::StorePageUrl() {
    // Joined without a separator, so `storeAddress` must end exactly where the package id is to
    // follow.
    return BuildSettings::GetString("storeAddress") + BuildSettings::GetString("packageId");
}

}  // namespace platform
