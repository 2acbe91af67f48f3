#pragma once
// The friend's side of a private race: the typed code is checked with the server, which names
// the room and its settings; the race setup then opens locked to them.
#include "screens/common/ButtonBindings.h"
#include "screens/common/ReplyGuard.h"
#include "ui/Popup.h"

namespace platform {
class Button;
class InputField;
}  // namespace platform

namespace Korvane::UI {

class JoinPrivateRacePopup : public UISystem::Popup {
public:
    static constexpr const char* EMPTY_CODE = "Please Enter Room Code";

    platform::InputField* raceCodeInputField = nullptr;
    platform::Button* joinButton = nullptr;
    platform::Button* closeButton = nullptr;

    void OnJoinButton();

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }
    void Disable() override;

private:
    ButtonBindings buttons;
    ReplyGuard guard;
};

}  // namespace Korvane::UI
