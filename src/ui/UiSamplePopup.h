#pragma once
// The second popup of the sample scene: a title filled on open and a close button.
#include "platform/engine/Event.h"
#include "ui/Popup.h"

#include <string>

namespace platform {
class Button;
}

namespace Korvane::UI {

class UiSamplePopup : public UISystem::Popup {
public:
    std::string title;  ///< written in upper case into the popup's label on creation
    platform::Button* closeButton = nullptr;

    void OnCreate() override;
    void OnDestroy() override;

private:
    platform::SubscriptionId closeSubscription = 0;
};

}  // namespace Korvane::UI
