#pragma once
// The one message popup: a notice or an error over a screen, in a landscape or a portrait
// layout after the device. It closes itself 3 seconds after it became visible unless shown
// with autoHide false; closing runs the callbacks it was given.
#include "platform/engine/Event.h"
#include "platform/engine/Task.h"
#include "ui/Popup.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace Korvane::UI {

class InformationPopup : public UISystem::Popup {
public:
    static constexpr double AUTO_CLOSE_SECONDS = 3;

    platform::GameObject* LandscapePanel = nullptr;
    platform::GameObject* PortraitPanel = nullptr;
    platform::Text* infoText = nullptr;
    platform::Text* infoPortraitText = nullptr;
    platform::Button* closeButton = nullptr;  ///< runs OnCloseButtonClick
    std::vector<std::function<void()>> actions;
    platform::TaskHandle autoCloseTask;

    bool IsEnable() const;

    void OnCreate() override;
    void OnDestroy() override;
    void Enable() override;
    void Disable() override;
    using UISystem::Popup::Show;
    void Show(UISystem::Screen* parentScreen, const std::string& information,
              std::vector<std::function<void()>> actions);
    void Show(UISystem::Screen* parentScreen, const std::string& information, bool autoHide,
              std::vector<std::function<void()>> actions);
    void OnCloseButtonClick();

private:
    platform::Task<void> AutoClose();
    void ChooseLayout();

    platform::SubscriptionId closeSubscription = 0;
};

}  // namespace Korvane::UI
