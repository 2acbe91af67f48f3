/*
 * Keeps one process-wide state (started, held, handlers) and logs requests and deliveries through
 * one shared recorder. Start stores the handlers that Deliver and ChangePermission later call.
 * Subscribed combines the started and held flags, and SubscriptionUserId depends on it.
 */
#include "platform/sdk/PushLayer.h"

#include "platform/device/DeviceId.h"
#include "platform/device/JsonlRecorder.h"
#include "platform/engine/DataFolder.h"
#include "platform/sdk/SdkRecords.h"

#include <utility>

namespace platform {
namespace {

// Lives in memory only, so a default-made State equals a process in which Start was never called.
struct State {
    bool started = false;
    bool held = false;
    PushLayer::Handlers handlers;
};

State& Current() {
    static State state;
    return state;
}

JsonlRecorder& Recorder() {
    static JsonlRecorder recorder(PushLayer::RECORD_FILE);
    return recorder;
}

}  // namespace

void PushLayer::Start(std::string_view appId, Handlers handlers) {
    State& state = Current();
    state.started = true;
    state.handlers = std::move(handlers);
    Recorder().Append("start", {{"has_app_id", !appId.empty()}});
}

void PushLayer::SetLogLevel(std::string_view logLevel, std::string_view alertLevel) {
    Recorder().Append("log_level", {{"log_level", logLevel}, {"alert_level", alertLevel}});
}

void PushLayer::SetForegroundDisplay(std::string_view display) {
    Recorder().Append("foreground_display", {{"display", display}});
}

void PushLayer::SendTag(std::string_view key, std::string_view value) {
    Recorder().Append("tag", {{"key", key}, {"value", value}});
}

void PushLayer::ClearNotifications() {
    Recorder().Append("clear_notifications", nlohmann::json::object());
}

bool PushLayer::Subscribed() {
    // The hold is independent of Start: with both set this is false, and lifting the hold makes it
    // true without a second Start.
    return Current().started && !Current().held;
}

std::string PushLayer::SubscriptionUserId() {
    // The id file is loaded or created only past this check, so asking early leaves no id behind.
    if (!Subscribed()) return {};
    return DeviceId::LoadOrCreate(DataFolder::File(ID_FILE));
}

void PushLayer::Deliver(const Notification& notification, bool opened) {
    // Recorded before the handler is looked up, so a notification that comes before Start, or has
    // no handler, still leaves its record.
    Recorder().Append(opened ? "opened" : "received",
                      {{"body", notification.body},
                       {"additional_data", notification.additionalData},
                       {"action_id", notification.actionId}});
    const Handlers& handlers = Current().handlers;
    const auto& handler = opened ? handlers.opened : handlers.received;
    if (Current().started && handler) handler(notification);
}

void PushLayer::ChangePermission(std::string_view status) {
    Recorder().Append("permission", {{"status", status}});
    const auto& handler = Current().handlers.permissionChanged;
    if (Current().started && handler) handler(status);
}

void PushLayer::HoldRegistration(bool hold) {
    Current().held = hold;
}

void PushLayer::Reset() {
    // Drops the hold as well; the record file and the id file stay.
    Current() = State{};
}

std::vector<nlohmann::json> PushLayer::Recorded() {
    return SdkRecords::Read(Recorder().Path());
}

}  // namespace platform
