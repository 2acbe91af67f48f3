/*
 * Shows the player's music, sound and vibration flags as on and off pictures and serves as a hub
 * to several other popups. The flags live in GameConstants, not in the popup: a switch button
 * flips its flag there and then calls ShowSwitches, which redraws all the pictures from those
 * values. Enable does the same redraw, so a flag changed elsewhere shows correctly the next time
 * the popup opens. The remaining buttons either open an entry of popupViews over the parent screen
 * or leave for the race selection.
 */
#include "screens/SettingPopup.h"

#include "core/AppInfo.h"
#include "core/GameConstants.h"
#include "platform/engine/BuildSettings.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/ScreenNavigation.h"
#include "ui/CanvasUtility.h"

namespace Korvane::UI {

using UISystem::PopupName;

// The base OnCreate runs before the popup adds its own back key action and button handlers. The
// handlers capture this, which is why OnDestroy clears the bindings. The back key runs the same
// code as the continue button, so both ways out end on the same screen.
void SettingPopup::OnCreate() {
    Popup::OnCreate();
    SetBackKeyAction([this] { OnContinueButton(); });
    buttons.Bind(musicButton, [this] { OnMusicButton(); });
    buttons.Bind(soundButton, [this] { OnSoundButton(); });
    buttons.Bind(vibrationButton, [this] { OnVibrationButton(); });
    buttons.Bind(faqButton, [this] { OpenPopup(PopupName::FAQPopup); });
    buttons.Bind(logoutButton, [this] { OpenPopup(PopupName::LogoutPopup); });
    buttons.Bind(customerSupportButton, [this] { OpenPopup(PopupName::ContactUsPopup); });
    buttons.Bind(termsButton, [this] { OpenPopup(PopupName::TermsAndConditionPopup); });
    buttons.Bind(continueButton, [this] { OnContinueButton(); });
}

// A popup without a canvas counts as not enabled.
bool SettingPopup::IsEnable() const {
    return canvas && canvas->enabled();
}

void SettingPopup::Enable() {
    Popup::Enable();
    // The pictures are not kept in step while the popup is closed, so they are chosen again on
    // each Enable.
    ShowSwitches();
    if (versionText)
        versionText->SetText("v " +
                             platform::BuildSettings::GetString("appVersion", BuildVersion()));
}

void SettingPopup::ShowSwitches() {
    // Each picture is optional: a layout that lacks one keeps the switch working and just doesn't
    // draw its state. With Music true and Sound false, for example, musicImage gets music_on and
    // soundImage gets sound_off.
    if (musicImage) musicImage->SetSprite(GameConstants::Music ? music_on : music_off);
    if (soundImage) soundImage->SetSprite(GameConstants::Sound ? sound_on : sound_off);
    if (vibrationImage)
        vibrationImage->SetSprite(GameConstants::Vibration ? vibration_on : vibration_off);
}

void SettingPopup::OnMusicButton() {
    GameConstants::Music = !GameConstants::Music;
    ShowSwitches();
}

void SettingPopup::OnSoundButton() {
    GameConstants::Sound = !GameConstants::Sound;
    ShowSwitches();
}

void SettingPopup::OnVibrationButton() {
    GameConstants::Vibration = !GameConstants::Vibration;
    ShowSwitches();
}

void SettingPopup::OpenPopup(PopupName name) {
    // The popup is looked up in this popup's own popupViews but shown over parentScreen, the
    // screen beneath it.
    UISystem::CanvasUtility::ShowPopups(parentScreen, popupViews, name);
}

void SettingPopup::OnContinueButton() {
    // The popup is disabled before the screen change is requested, so it isn't left enabled over
    // the race selection.
    Disable();
    GoToScreen(UISystem::ScreenName::RaceSelectionScreen, "SettingPopup");
}

}  // namespace Korvane::UI

using Korvane::UI::SettingPopup;
KV_REGISTER_COMPONENT_AS(SettingPopup, SettingPopup, UISystem::BaseUI::Fields(f),
                         f.Field("musicImage", &SettingPopup::musicImage),
                         f.Field("soundImage", &SettingPopup::soundImage),
                         f.Field("vibrationImage", &SettingPopup::vibrationImage),
                         f.Field("music_on", &SettingPopup::music_on),
                         f.Field("music_off", &SettingPopup::music_off),
                         f.Field("sound_on", &SettingPopup::sound_on),
                         f.Field("sound_off", &SettingPopup::sound_off),
                         f.Field("vibration_on", &SettingPopup::vibration_on),
                         f.Field("vibration_off", &SettingPopup::vibration_off),
                         f.Field("versionText", &SettingPopup::versionText),
                         f.Field("musicButton", &SettingPopup::musicButton),
                         f.Field("soundButton", &SettingPopup::soundButton),
                         f.Field("vibrationButton", &SettingPopup::vibrationButton),
                         f.Field("faqButton", &SettingPopup::faqButton),
                         f.Field("logoutButton", &SettingPopup::logoutButton),
                         f.Field("customerSupportButton", &SettingPopup::customerSupportButton),
                         f.Field("termsButton", &SettingPopup::termsButton),
                         f.Field("continueButton", &SettingPopup::continueButton));
