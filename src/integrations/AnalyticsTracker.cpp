/*
 * Passes screen visits and named events on to the analytics service, with their parameter values
 * redacted first. The component that claims Instance also lends CustomEvent to the server client
 * through ApiServiceHooks::customEvent. That hook captures this, so OnDestroy has to take it back
 * before the object goes.
 */
#include "integrations/AnalyticsTracker.h"

#include "api/ApiServiceHooks.h"
#include "platform/engine/Redaction.h"
#include "platform/engine/SingleInstance.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/sdk/AnalyticsLayer.h"

namespace Korvane {

void AnalyticsTracker::OnCreate() {
    if (!platform::ClaimSingleInstance(Instance, this)) return;
    ApiServiceHooks::customEvent = [this](std::string_view name,
                                          const std::map<std::string, std::string>& parameters) {
        CustomEvent(name, parameters);
    };
}

void AnalyticsTracker::OnDestroy() {
    // Only the claiming instance clears the hook; a duplicate being destroyed leaves the live
    // tracker's in place. Test Instance before releasing it.
    if (Instance == this) ApiServiceHooks::customEvent = nullptr;
    platform::ReleaseSingleInstance(Instance, this);
}

void AnalyticsTracker::ScreenVisit(std::string_view screenName,
                                   std::string_view currentScreenName) {
    platform::AnalyticsLayer::LogScreenView(
        platform::Redaction::Redact(screenName),
        {{"from_screen", platform::Redaction::Redact(currentScreenName)}});
}

void AnalyticsTracker::CustomEvent(std::string_view customEventName,
                                   const std::map<std::string, std::string>& eventData) {
    platform::AnalyticsLayer::Parameters parameters;
    // Only values are redacted; keys and the event name go out as given.
    for (const auto& [key, value] : eventData)
        parameters[key] = platform::Redaction::Redact(value);
    platform::AnalyticsLayer::LogEvent(customEventName, parameters);
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::AnalyticsTracker, AnalyticsTracker);
