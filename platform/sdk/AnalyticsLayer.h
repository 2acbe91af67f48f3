#pragma once
// The analytics service's stand-in: each named event with its text parameters, and each
// screen visit, is appended to analytics.jsonl in the data folder, where tests and flows read
// what was reported. Text values pass the redaction filter on the way.
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AnalyticsLayer {
public:
    static constexpr const char* RECORD_FILE = "analytics.jsonl";
    /// Name of the standard screen-visit event.
    static constexpr std::string_view SCREEN_VIEW = "screen_view";

    using Parameters = std::map<std::string, std::string>;

    /// Any thread. False when the record could not be written (logged).
    static bool LogEvent(std::string_view name, const Parameters& parameters);
    /// The standard screen-visit event for `screenName`, with extra parameters.
    static bool LogScreenView(std::string_view screenName, const Parameters& parameters);

    /// Every record written so far, oldest first (a missing file gives none); lines that are
    /// not JSON are skipped.
    static std::vector<nlohmann::json> Recorded();
};

}  // namespace platform
