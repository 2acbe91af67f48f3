#pragma once
// Switches music, sound and vibration (kept on the device) and leads to the help, terms,
// support and logout popups.
#include "screens/common/ButtonBindings.h"
#include "ui/Popup.h"
#include "ui/PopupList.h"

#include <string>
#include <vector>

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

namespace Korvane::UI {

class SettingPopup : public UISystem::Popup, public UISystem::PopupList {
public:
    platform::Image* musicImage = nullptr;
    platform::Image* soundImage = nullptr;
    platform::Image* vibrationImage = nullptr;
    std::string music_on, music_off, sound_on, sound_off, vibration_on, vibration_off;
    platform::Text* versionText = nullptr;

    platform::Button* musicButton = nullptr;
    platform::Button* soundButton = nullptr;
    platform::Button* vibrationButton = nullptr;
    platform::Button* faqButton = nullptr;
    platform::Button* logoutButton = nullptr;
    platform::Button* customerSupportButton = nullptr;
    platform::Button* termsButton = nullptr;
    platform::Button* continueButton = nullptr;

    bool IsEnable() const;

    void OnMusicButton();
    void OnSoundButton();
    void OnVibrationButton();
    /// Opens a popup of its own list over its parent screen.
    void OpenPopup(UISystem::PopupName name);
    void OnContinueButton();

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }
    void Enable() override;

private:
    void ShowSwitches();

    ButtonBindings buttons;
};

}  // namespace Korvane::UI
