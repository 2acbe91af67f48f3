/*
 * Turns calls into JSON records that one shared recorder appends to a file, and reads that same
 * file back through SdkRecords.
 */
#include "platform/sdk/AnalyticsLayer.h"

#include "platform/device/JsonlRecorder.h"
#include "platform/sdk/SdkRecords.h"

namespace platform {
namespace {

JsonlRecorder& Recorder() {
    // Built on first use; C++ runs this initialisation once even when several threads arrive
    // together.
    static JsonlRecorder recorder(AnalyticsLayer::RECORD_FILE);
    return recorder;
}

nlohmann::json ToJson(const AnalyticsLayer::Parameters& parameters) {
    // Starts as an object, so an empty map gives {} and not null.
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : parameters)
        out[key] = value;
    return out;
}

}  // namespace

bool AnalyticsLayer::LogEvent(std::string_view name, const Parameters& parameters) {
    return Recorder().Append("event", {{"name", name}, {"parameters", ToJson(parameters)}});
}

bool AnalyticsLayer::LogScreenView(std::string_view screenName, const Parameters& parameters) {
    nlohmann::json all = ToJson(parameters);
    // Set after the copy, so a parameter also called "screen_name" is overwritten.
    all["screen_name"] = screenName;
    return Recorder().Append("event", {{"name", SCREEN_VIEW}, {"parameters", all}});
}

std::vector<nlohmann::json> AnalyticsLayer::Recorded() {
    return SdkRecords::Read(Recorder().Path());
}

}  // namespace platform
