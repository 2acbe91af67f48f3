#pragma once
// A small notice about the race's theme; its one button takes the player back home.
#include "platform/engine/Event.h"
#include "ui/Popup.h"

namespace platform {
class Button;
}

namespace Korvane::UI {

class ThemePopup : public UISystem::Popup {
public:
    platform::Button* continueButton = nullptr;  ///< bound from data/ui/ThemePopup.json

    /// Closes the popup at once (no hide animation) and changes to the home screen.
    void OnContinueButtonClicked();

    void OnCreate() override;
    void OnDestroy() override;

private:
    platform::SubscriptionId continueSubscription = 0;
};

}  // namespace Korvane::UI
