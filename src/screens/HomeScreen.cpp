/*
 * Leads from the home screen to the vehicle modes, profile, race selection, popups and the join
 * scene. Choosing a car or bike stores the choice in GameEnums::vehicleType before the screen
 * changes, and the bike path first passes the unlock check. The avatar follows
 * PlayerProfileStore::AvatarChanged from OnCreate until OnDestroy. Show, Hide, Enable and Disable
 * each close this screen's popups before the base class acts.
 */
#include "screens/HomeScreen.h"

#include "core/GameConstants.h"
#include "core/GameEnums.h"
#include "core/PlayerProfileStore.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "screens/common/ScreenNavigation.h"
#include "screens/common/UnlockRule.h"
#include "ui/CanvasUtility.h"
#include "ui/Popup.h"

#include <fmt/format.h>

namespace Korvane::UI {

using UISystem::CanvasUtility;
using UISystem::ScreenName;

namespace {
// Given to GoToScreen as the origin of each screen change made here.
constexpr const char* SELF = "HomeScreen";
}

void HomeScreen::OnCreate() {
    Screen::OnCreate();
    buttons.Bind(carButton, [this] { OnCarButton(); });
    buttons.Bind(bikeButton, [this] { OnBikeButton(); });
    buttons.Bind(profileButton, [this] { OnProfileButton(); });
    buttons.Bind(continueButton, [this] { OnContinueButton(); });
    buttons.Bind(settingsButton, [this] {
        CanvasUtility::ShowPopups(this, popupViews, UISystem::PopupName::SettingPopup);
    });
    buttons.Bind(withdrawalButton, [this] { OnWithdrawalButton(); });
    buttons.Bind(joinRaceButton, [this] { OnJoinRaceButton(); });
    avatarSubscription = PlayerProfileStore::AvatarChanged.Subscribe([this] { ShowAvatar(); });
    // The subscription reports changes, so this direct call shows the avatar that is already set.
    ShowAvatar();
    if (PlayerName) PlayerName->SetText(GameConstants::PlayerName);
}

void HomeScreen::OnDestroy() {
    buttons.Clear();
    // The subscribed lambda holds this, so leaving it registered would let a later avatar change
    // call into a destroyed screen.
    PlayerProfileStore::AvatarChanged.Unsubscribe(avatarSubscription);
}

void HomeScreen::ShowAvatar() {
    const int index = GameConstants::CurrentAvatar;
    // With 8 sprites, indices 0 to 7 are accepted; -1 or 8 leaves the current picture in place.
    if (ProfilePicture && index >= 0 && static_cast<size_t>(index) < avatarSprites.size())
        ProfilePicture->SetSprite(avatarSprites[static_cast<size_t>(index)]);
}

bool HomeScreen::IsBikeLocked() {
    return UnlockRule::Locked();
}

std::string HomeScreen::BikeLockedMessage() {
    // With 10 races required and 7 played, the message reports 3 remaining.
    const float remaining = GameConstants::RacesCountForEnableBikeMode - GameConstants::TotalBattle;
    // fmt::runtime moves the format check from compile time to run time, so a placeholder in
    // BIKE_LOCKED_MESSAGE that does not fit the single argument throws when the message is built.
    return fmt::format(fmt::runtime(BIKE_LOCKED_MESSAGE), FormatCount(remaining));
}

void HomeScreen::OnCarButton() {
    ChooseVehicle(VehicleType::Car);
}

void HomeScreen::OnBikeButton() {
    // Returning here keeps the earlier vehicle type, because only ChooseVehicle writes it.
    if (IsBikeLocked()) {
        ShowMessage(BikeLockedMessage());
        return;
    }
    ChooseVehicle(VehicleType::Bike);
}

void HomeScreen::ChooseVehicle(VehicleType vehicleType) {
    // Stored before the change of screen, so that code run by the change already sees the new
    // type.
    GameEnums::vehicleType = vehicleType;
    GoToScreen(ScreenName::VehicalModeScreen, SELF);
}

void HomeScreen::OnProfileButton() {
    GoToScreen(ScreenName::ProfileScreen, SELF);
}

void HomeScreen::OnContinueButton() {
    GoToScreen(ScreenName::RaceSelectionScreen, SELF);
}

void HomeScreen::OnWithdrawalButton() {
    // ShowPopups returning false means the popup was not shown, and the player gets a message
    // instead of a button that seems dead.
    if (!CanvasUtility::ShowPopups(this, popupViews, UISystem::PopupName::WithdrawMoneyPopup))
        ShowMessage(WITHDRAWAL_UNAVAILABLE);
}

void HomeScreen::OnJoinRaceButton() {
    // Loads a whole scene by its index, unlike the other buttons, which change screens or open
    // popups.
    platform::SceneManager::Get().LoadScene(JOIN_RACE_SCENE_INDEX);
}

void HomeScreen::Back() {
    // Back acts as the continue button, but only while the canvas exists and is enabled, so a
    // hidden home screen does not navigate.
    if (canvas && canvas->enabled()) OnContinueButton();
}

void HomeScreen::Show() {
    CanvasUtility::DisablePopup(popupViews);
    Screen::Show();
}

void HomeScreen::Hide() {
    CanvasUtility::DisablePopup(popupViews);
    Screen::Hide();
}

void HomeScreen::Enable() {
    CanvasUtility::DisablePopup(popupViews);
    Screen::Enable();
    // Evaluated again on each Enable, because the race total behind the lock can change between
    // visits.
    if (bikeLockImage) bikeLockImage->SetActive(IsBikeLocked());
}

void HomeScreen::Disable() {
    CanvasUtility::DisablePopup(popupViews);
    Screen::Disable();
}

}  // namespace Korvane::UI

// The quoted names are separate from the C++ members, so renaming a member alone leaves its
// registered name unchanged.
KV_REGISTER_COMPONENT_AS(Korvane::UI::HomeScreen, HomeScreen, UISystem::BaseUI::Fields(f),
                         f.Field("avatarSprites", &Korvane::UI::HomeScreen::avatarSprites),
                         f.Field("ProfilePicture", &Korvane::UI::HomeScreen::ProfilePicture),
                         f.Field("bikeLockImage", &Korvane::UI::HomeScreen::bikeLockImage),
                         f.Field("PlayerName", &Korvane::UI::HomeScreen::PlayerName),
                         f.Field("carButton", &Korvane::UI::HomeScreen::carButton),
                         f.Field("bikeButton", &Korvane::UI::HomeScreen::bikeButton),
                         f.Field("profileButton", &Korvane::UI::HomeScreen::profileButton),
                         f.Field("continueButton", &Korvane::UI::HomeScreen::continueButton),
                         f.Field("settingsButton", &Korvane::UI::HomeScreen::settingsButton),
                         f.Field("withdrawalButton", &Korvane::UI::HomeScreen::withdrawalButton),
                         f.Field("joinRaceButton", &Korvane::UI::HomeScreen::joinRaceButton));
