#pragma once
// The push-notification service's stand-in. Start() registers this installation and issues
// its push id (a UUID kept in the data folder); what the client asks of the service and what
// it delivers is appended to push.jsonl. Deliver() plays a notification arriving, for tests
// and flows. Main thread only.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class PushLayer {
public:
    static constexpr const char* RECORD_FILE = "push.jsonl";
    static constexpr const char* ID_FILE = "push-id";

    struct Notification {
        std::string body;
        nlohmann::json additionalData;  ///< null when the sender attached none
        std::string actionId;           ///< the pressed action button, empty for a plain tap
    };
    struct Handlers {
        std::function<void(const Notification&)> received;  ///< arrived while running
        std::function<void(const Notification&)> opened;    ///< tapped by the player
        std::function<void(std::string_view status)> permissionChanged;
    };

    /// `appId` is the service's application id; only whether one was given is recorded.
    static void Start(std::string_view appId, Handlers handlers);
    /// "verbose" / "none" and the like; recorded only.
    static void SetLogLevel(std::string_view logLevel, std::string_view alertLevel);
    /// How a notification arriving in the foreground is shown; recorded only.
    static void SetForegroundDisplay(std::string_view display);
    static void SendTag(std::string_view key, std::string_view value);
    static void ClearNotifications();

    /// Whether the service has registered this device, and its id (empty until then).
    static bool Subscribed();
    static std::string SubscriptionUserId();

    /// Plays a notification arriving (`opened` false) or being tapped (`opened` true).
    static void Deliver(const Notification& notification, bool opened);
    /// Plays the player changing the notification permission.
    static void ChangePermission(std::string_view status);
    /// Keeps the device unregistered, as on a first start before the service answered.
    static void HoldRegistration(bool hold);
    /// Forgets the started service and its handlers, as a fresh process would (tests).
    static void Reset();

    static std::vector<nlohmann::json> Recorded();
};

}  // namespace platform
