#pragma once
// The client's single door to the analytics service: screens report where the player went,
// the server client reports each request and its outcome through the hook the tracker fills
// while it lives (ApiServiceHooks). Callers check Instance first; with no tracker nothing is
// sent. Every parameter value has secrets blanked before it leaves.
#include "platform/engine/Component.h"

#include <map>
#include <string>
#include <string_view>

namespace Korvane {

class AnalyticsTracker : public platform::Component {
public:
    static inline AnalyticsTracker* Instance = nullptr;

    /// The standard screen-visit event for `screenName`, with "from_screen" =
    /// `currentScreenName` (the screen or popup being left).
    void ScreenVisit(std::string_view screenName, std::string_view currentScreenName);
    /// A named event with text parameters.
    void CustomEvent(std::string_view customEventName,
                     const std::map<std::string, std::string>& eventData);

    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace Korvane
