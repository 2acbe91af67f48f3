#pragma once
// The opponent asks for a rematch: accepting asks the server for a race first and then tells
// the race controller; denying tells it at once; closing only hides the question.
#include "screens/common/ButtonBindings.h"
#include "screens/common/ReplyGuard.h"
#include "ui/Popup.h"

#include <string>

namespace platform {
class Button;
}

namespace Korvane::UI {

class PlayagainPopup : public UISystem::Popup {
public:
    platform::Button* acceptButton = nullptr;
    platform::Button* denyButton = nullptr;
    platform::Button* closeButton = nullptr;

    void OnAcceptPlayAgainRequest();
    void OnDenyPlayAgainRequest();
    void OnClose() { Hide(); }
    /// A message over the screen the popup is open on.
    void ShowInfoPopUp(const std::string& information);

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }

private:
    ButtonBindings buttons;
    ReplyGuard guard;
};

}  // namespace Korvane::UI
