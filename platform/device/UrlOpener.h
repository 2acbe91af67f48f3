#pragma once
// Opens a web address in the desktop's browser (the phone's "open in the browser"). Every call
// is logged and appended to open-url.jsonl in the data folder. Only http and https addresses
// without control characters are accepted, since addresses may come from the server; the
// browser is started only when a display exists and launching is on (KORVANE_NO_BROWSER=1 or
// SetLaunchEnabled(false) turn it off for tests and flows).
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class UrlOpener {
public:
    static constexpr const char* RECORD_FILE = "open-url.jsonl";
    static constexpr size_t MAX_URL_LENGTH = 8192;  ///< bytes

    enum class Outcome {
        Launched,  ///< accepted, recorded and handed to the browser
        Recorded,  ///< accepted and recorded; no display, or launching is off
        Rejected,  ///< refused (scheme, characters, form); recorded as refused
    };

    /// Any thread.
    static Outcome Open(std::string_view url);
    /// Why `url` would be refused, or nothing when it is acceptable.
    static std::optional<std::string> Problem(std::string_view url);

    /// Overrides KORVANE_NO_BROWSER for this process; nothing follows the environment again.
    static void SetLaunchEnabled(std::optional<bool> enabled);
    static bool LaunchEnabled();
    /// The program handed the address as its one argument; xdg-open unless a test sets another.
    static void SetLauncherProgram(std::string program);

    /// The store's details page of this app: build settings `storeAddress` + `packageId`.
    static std::string StorePageUrl();
};

}  // namespace platform
