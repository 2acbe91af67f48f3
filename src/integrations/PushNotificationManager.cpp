/*
 * Starts the push service, turns its callbacks into log lines and extraMessage, and makes the
 * device's push id available. OnCreate claims Instance and lends GetPushID to the server client
 * through a hook; OnStart does its work only for that instance. DeviceToken is a copy taken once
 * at start, while the hook asks the service on every call and so also sees an id that arrives
 * later.
 */
#include "integrations/PushNotificationManager.h"

#include "api/ApiServiceHooks.h"
#include "core/GameConstants.h"
#include "platform/engine/BuildSettings.h"
#include "platform/engine/Log.h"
#include "platform/engine/Redaction.h"
#include "platform/engine/SingleInstance.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/sdk/PushLayer.h"

namespace Korvane {
namespace {

using platform::PushLayer;
using platform::Redaction;

// Gives the empty text when "sdkKeys" is missing or no object, or when the id is missing or no
// string. The type checks matter because get<std::string>() throws on any other JSON type.
std::string AppId() {
    const nlohmann::json& keys = platform::BuildSettings::All();
    const auto sdkKeys = keys.find("sdkKeys");
    if (sdkKeys == keys.end() || !sdkKeys->is_object()) return {};
    const auto id = sdkKeys->find(PushNotificationManager::APP_ID_KEY);
    return id != sdkKeys->end() && id->is_string() ? id->get<std::string>() : std::string();
}

// dump() would turn a null value into the word "null"; this gives the empty text instead.
std::string DataText(const nlohmann::json& data) {
    return data.is_null() ? std::string() : data.dump();
}

void OnReceived(const PushLayer::Notification& notification) {
    PushNotificationManager::extraMessage = "Notification received with text: " + notification.body;
    if (!notification.additionalData.is_null())
        platform::Log::Info("{}", Redaction::Redact(DataText(notification.additionalData)));
}

void OnOpened(const PushLayer::Notification& notification) {
    PushNotificationManager::extraMessage = "Notification opened with text: " + notification.body;
    platform::Log::Info("{}", Redaction::Redact(DataText(notification.additionalData)));
    // A pressed button replaces the message set above: actionId "ok" with null data leaves
    // "Pressed ButtonId: ok  Data ".
    if (!notification.actionId.empty())
        PushNotificationManager::extraMessage = "Pressed ButtonId: " + notification.actionId +
                                                "  Data " + DataText(notification.additionalData);
}

}  // namespace

void PushNotificationManager::OnCreate() {
    if (!platform::ClaimSingleInstance(Instance, this)) return;
    ApiServiceHooks::pushId = [this] { return GetPushID(); };
}

void PushNotificationManager::OnDestroy() {
    // The hook captures this, so its owner clears it before going; a duplicate fails the test and
    // leaves the live instance's hook alone.
    if (Instance == this) ApiServiceHooks::pushId = nullptr;
    platform::ReleaseSingleInstance(Instance, this);
}

std::string PushNotificationManager::GetPushID() const {
    return PushLayer::SubscriptionUserId();
}

void PushNotificationManager::OnStart() {
    if (Instance != this) return;  // a duplicate on its way out
    extraMessage.clear();
    PushLayer::SetLogLevel("verbose", "none");
    PushLayer::Start(AppId(), {OnReceived, OnOpened, [](std::string_view status) {
                                   platform::Log::Info("stateChanges.to.status: {}", status);
                               }});
    PushLayer::SetForegroundDisplay("notification");
    PushLayer::SendTag("data", "data");
    const bool subscribed = PushLayer::Subscribed();
    const std::string userId = PushLayer::SubscriptionUserId();
    platform::Log::Info("pushState.subscriptionStatus.subscribed : {}", subscribed);
    platform::Log::Info("pushState.subscriptionStatus.userId : {}", Redaction::Redact(userId));
    // Stored unredacted, unlike the logged copy, and still empty if the device has not registered
    // by now.
    GameConstants::DeviceToken = userId;
    PushLayer::ClearNotifications();
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::PushNotificationManager, PushNotificationManager);
