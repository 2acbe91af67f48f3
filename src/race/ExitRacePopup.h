#pragma once
// Asks before the player leaves a race: in a race for money leaving loses the entry, in
// practice it only ends the run. The confirmation goes to the scene's race controller.
#include "screens/common/ButtonBindings.h"
#include "ui/Popup.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace Korvane::UI {

class ExitRacePopup : public UISystem::Popup {
public:
    static constexpr const char* PRACTICE_MESSAGE = "Do you really want\nto exit?";
    static constexpr const char* PRACTICE_CAPTION = "Exit";
    static constexpr const char* RACE_MESSAGE =
        "Do you really want\nto exit?\nYou will lose your\nbet amount.";
    static constexpr const char* RACE_CAPTION = "Lose and Exit";

    platform::Text* PopupText = nullptr;
    platform::Text* ButtonText = nullptr;  ///< the confirm button's caption
    platform::Button* confirmButton = nullptr;
    platform::Button* closeButton = nullptr;

    /// Hides the popup and hands the exit to the race controller.
    void OnConfirm();

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }
    /// Writes the texts for the active scene.
    void Enable() override;

private:
    ButtonBindings buttons;
};

}  // namespace Korvane::UI
