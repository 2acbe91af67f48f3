#pragma once
// What the server client takes from services built above it: the analytics tracker records
// each request and its outcome, the push service supplies this device's push id. Each service
// fills its hook while it lives; an empty hook means the service is absent. Main thread only.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Korvane {

struct ApiServiceHooks {
    using EventSink = std::function<void(std::string_view name,
                                         const std::map<std::string, std::string>& parameters)>;
    using PushIdSource = std::function<std::string()>;

    /// A named analytics event; empty: no tracker, nothing is sent.
    static inline EventSink customEvent;
    /// This device's push id (empty until registered); empty hook: no push service.
    static inline PushIdSource pushId;
};

}  // namespace Korvane
