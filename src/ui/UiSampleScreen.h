#pragma once
// The screen of the sample scene (data/scenes/UiSample.json): a button to the next screen,
// one that opens a popup of its list over it, one that shows a message, and a back target.
// It shows the shape every concrete screen takes: widgets bound from its layout, its popups
// disabled whenever its own state changes.
#include "platform/engine/Event.h"
#include "ui/PopupList.h"
#include "ui/Screen.h"
#include "ui/ScreenName.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {
class Button;
}

namespace Korvane::UI {

class UiSampleScreen : public UISystem::Screen, public UISystem::PopupList {
public:
    UISystem::ScreenName nextScreen = UISystem::ScreenName::None;
    UISystem::ScreenName backScreen = UISystem::ScreenName::None;  ///< None: back does nothing
    UISystem::PopupName popupToOpen = UISystem::PopupName::None;
    std::string message;  ///< shown by the message button
    platform::Button* nextButton = nullptr;
    platform::Button* popupButton = nullptr;
    platform::Button* messageButton = nullptr;

    void OnCreate() override;
    void OnDestroy() override;
    using UISystem::Screen::Show;
    void Show() override;
    void Hide() override;
    void Disable() override;
    void Back() override;

    void ShowInfoPopUp(const std::string& information);

private:
    struct Binding {
        platform::Button* button;
        platform::SubscriptionId id;
    };
    void Bind(platform::Button* button, std::function<void()> handler);
    std::vector<Binding> bindings;
};

}  // namespace Korvane::UI
