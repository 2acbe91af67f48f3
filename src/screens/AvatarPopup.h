#pragma once
// Picks the player's avatar among the built-in pictures; the choice stays on the device.
#include "screens/common/ButtonBindings.h"
#include "ui/Popup.h"
#include "ui/PopupList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class Button;
class Image;
}  // namespace platform

namespace Korvane::UI {

class AvatarPopup : public UISystem::Popup, public UISystem::PopupList {
public:
    platform::Image* avatarImage = nullptr;
    std::vector<std::string> avatarSprites;
    int32_t currentAvatarIndex = 0;

    platform::Button* nextButton = nullptr;
    platform::Button* previousButton = nullptr;
    platform::Button* selectButton = nullptr;
    platform::Button* withdrawalHistoryButton = nullptr;
    platform::Button* continueButton = nullptr;

    /// One step forward or back through the pictures, wrapping at both ends.
    void OnNextButton();
    void OnPreviousButton();
    /// Stores the shown picture as the avatar and refreshes the profile and home screens.
    void OnSelectButton();
    void OnWithdrawalHistoryButton();
    void OnContinueButton();

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }
    void Enable() override;

private:
    void ShowCurrent();

    ButtonBindings buttons;
};

}  // namespace Korvane::UI
