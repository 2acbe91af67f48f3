/*
 * Appends session, identity and event records through one shared recorder and answers the caller
 * at once. The link and install parameters it hands back are empty objects.
 */
#include "platform/sdk/AttributionLayer.h"

#include "platform/device/JsonlRecorder.h"
#include "platform/sdk/SdkRecords.h"

namespace platform {
namespace {

JsonlRecorder& Recorder() {
    static JsonlRecorder recorder(AttributionLayer::RECORD_FILE);
    return recorder;
}

}  // namespace

void AttributionLayer::SetDebug() {
    Recorder().Append("debug", nlohmann::json::object());
}

void AttributionLayer::EnableTracking(bool enabled) {
    Recorder().Append("tracking", {{"enabled", enabled}});
}

void AttributionLayer::Init(const InitCallback& callback) {
    // The session counts as started only when its record was appended; otherwise the callback gets
    // an error text.
    if (!Recorder().Append("init", nlohmann::json::object())) {
        if (callback) callback(nlohmann::json::object(), "attribution session could not start");
        return;
    }
    if (callback) callback(nlohmann::json::object(), {});
}

nlohmann::json AttributionLayer::SetIdentity(std::string_view identity) {
    // The result of the append is not looked at: the caller gets the same object either way.
    Recorder().Append("identity", {{"identity", identity}});
    return nlohmann::json::object();
}

void AttributionLayer::SendEvent(std::string_view name, const nlohmann::json& fields) {
    Recorder().Append("event", {{"name", name}, {"fields", fields}});
}

std::vector<nlohmann::json> AttributionLayer::Recorded() {
    return SdkRecords::Read(Recorder().Path());
}

}  // namespace platform
