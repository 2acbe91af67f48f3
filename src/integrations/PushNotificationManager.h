#pragma once
// Registers the device with the push service at start and supplies its push id (to the server
// client through ApiServiceHooks), which the server gets as device_token so it can address
// notifications to the player. The service shows notifications itself; the client only logs
// what arrives and never navigates.
#include "platform/engine/Component.h"

#include <string>

namespace Korvane {

class PushNotificationManager : public platform::Component {
public:
    static inline PushNotificationManager* Instance = nullptr;
    /// Text of the last notification event; kept for display and diagnostics.
    static inline std::string extraMessage;

    /// Build setting under "sdkKeys": the push service's application id.
    static constexpr const char* APP_ID_KEY = "pushAppId";

    /// The service's subscription user id for this device; empty until it has registered.
    std::string GetPushID() const;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
};

}  // namespace Korvane
