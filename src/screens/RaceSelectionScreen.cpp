/*
 * Runs the lobby: button clicks open popups or change screens, and server replies fill the
 * balance, the profile and the payment buttons. OnCreate binds the buttons, OnStart asks for the
 * app configuration, and Enable refreshes the rest each time. GameConstants is the shared state:
 * replies are stored there first and the texts are then drawn from it. Enable must settle a
 * rematch or an old room before it listens for joined rooms, and screen changes it causes itself
 * go through Leave.
 */
#include "screens/RaceSelectionScreen.h"

#include "api/APIManager.h"
#include "api/records/AppConfigurationStore.h"
#include "api/records/AutoLoginDataParser.h"
#include "api/records/UserBalance.h"
#include "core/GameConstants.h"
#include "core/GameEnums.h"
#include "core/PlayerProfileStore.h"
#include "network/MultiplayerManager.h"
#include "network/RaceRoomJoin.h"
#include "platform/device/Connectivity.h"
#include "platform/device/Toast.h"
#include "platform/engine/Awaitables.h"
#include "platform/engine/BuildSettings.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/rooms/RoomClient.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "screens/AppUpdatePopup.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/ScreenNavigation.h"
#include "screens/common/UnlockRule.h"
#include "ui/CanvasUtility.h"
#include "ui/Popup.h"
#include "ui/ViewController.h"

#include <fmt/format.h>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace Korvane::UI {

using UISystem::CanvasUtility;
using UISystem::PopupName;
using UISystem::ScreenName;

namespace {
constexpr const char* SELF = "RaceSelectionScreen";

/// The side popups the back key and the back button look at, in the order they close.
constexpr PopupName SIDE_POPUPS[] = {PopupName::SettingPopup, PopupName::LeaderboardPopup,
                                     PopupName::ReferralPopup, PopupName::BonusPopup,
                                     PopupName::BonusLeaderboardPopup};

bool Connected() {
    return platform::Connectivity::Current().IsReachable();
}

/// The leading number of a version text ("1.2.3" reads 1.2); 0 when it has none.
float VersionNumber(const std::string& version) {
    return std::strtof(version.c_str(), nullptr);
}
}  // namespace

// Both the lock image and OnRaceKind ask here, so the picture and the refusal follow one rule.
bool RaceSelectionScreen::IsPrivateRaceLocked() {
    return UnlockRule::Locked();
}

void RaceSelectionScreen::OnCreate() {
    Screen::OnCreate();
    BindButtons();
    CopyInvitePicture();
}

void RaceSelectionScreen::BindButtons() {
    // Each handler keeps its own copy of the race kind, because the argument is gone by the time
    // the button is clicked.
    auto kind = [this](RaceItem item) { return [this, item] { OnRaceKind(item); }; };
    buttons.Bind(practiceButton, kind(RaceItem::Practice));
    buttons.Bind(playWithMoneyButton, kind(RaceItem::PlayWithMoney));
    buttons.Bind(privateRaceButton, kind(RaceItem::PrivateRace));
    buttons.Bind(quickRaceButton, kind(RaceItem::QuickRace));
    buttons.Bind(profileButton, [] { GoToScreen(ScreenName::ProfileScreen, SELF); });
    buttons.Bind(addMoneyButton, [] { GoToScreen(ScreenName::AddMoneyScreen, SELF); });
    buttons.Bind(carCustomisationButton,
                 [] { GoToScreen(ScreenName::CarCustomisationScreen, SELF); });
    buttons.Bind(withdrawalButton, [this] { OpenPopup(PopupName::WithdrawMoneyPopup); });
    buttons.Bind(referralButton, [this] { OpenPopup(PopupName::ReferralPopup); });
    buttons.Bind(leaderboardButton, [this] { OpenPopup(PopupName::LeaderboardPopup); });
    buttons.Bind(bonusLeaderboardButton, [this] { OpenPopup(PopupName::BonusLeaderboardPopup); });
    buttons.Bind(bonusButton, [this] { OpenPopup(PopupName::BonusPopup); });
    buttons.Bind(settingsButton, [this] { OpenPopup(PopupName::SettingPopup); });
    buttons.Bind(backButton, [this] { OnBackButton(); });
}

// Copies the picture only while the target is absent, so a changed content picture does not
// replace one copied earlier. Errors land in the error code instead of being thrown; a failed copy
// is logged and the lobby carries on. ReferralPopup shares the file under this same name.
void RaceSelectionScreen::CopyInvitePicture() const {
    const std::filesystem::path target = platform::DataFolder::File(INVITE_FILE);
    std::error_code error;
    if (invitePicture.empty() || std::filesystem::exists(target, error)) return;
    const std::filesystem::path source = platform::DataFolder::ContentRoot() / invitePicture;
    if (!std::filesystem::copy_file(source, target, error))
        platform::Log::Error("Invite picture {} not copied: {}", source.string(), error.message());
}

void RaceSelectionScreen::OnStart() {
    GetAppConfiguration();
}

void RaceSelectionScreen::Show() {
    // Choosing a race starts afresh from the lobby, so a private-room join left over from before
    // is cancelled here.
    GameConstants::JoinPrivateRoom = false;
    CanvasUtility::DisablePopup(popupViews);
    Screen::Show();
}

void RaceSelectionScreen::Hide() {
    CanvasUtility::DisablePopup(popupViews);
    Screen::Hide();
}

void RaceSelectionScreen::Disable() {
    // Subscriptions are dropped first, so a room joined after this cannot pull the player to
    // matchmaking from a disabled screen.
    room.Clear();
    CanvasUtility::DisablePopup(popupViews);
    Screen::Disable();
}

// The balance is requested before the rematch check, so it is refreshed even when the lobby is
// left at once. The rematch path returns early and skips the room subscription, the player display
// and the login check.
void RaceSelectionScreen::Enable() {
    Screen::Enable();
    if (privateLockImage) privateLockImage->SetActive(IsPrivateRaceLocked());
    if (Connected())
        GetUserBalance();
    else
        platform::Toast::Show(NO_INTERNET_TOAST);
    // An accepted rematch goes straight back to matchmaking while the room still holds.
    platform::RoomClient* client = platform::RoomClient::Current();
    // All the conditions must hold: with the connection or the room gone, PlayAgain alone leads
    // nowhere and the lobby opens normally.
    if (GameConstants::PlayAgain && MultiplayerManager::Instance &&
        MultiplayerManager::Instance->IsConnected() && client && client->InRoom()) {
        RaceRoomJoin::TakeRoomCode();
        Leave(ScreenName::MatchMakingScreen);
        return;
    }
    // Back from a race without a rematch (the result screens' home button): the race's room is
    // left, or the next search could not start from inside it.
    if (client && client->InRoom()) client->LeaveRoom(true);
    // Listening starts only after the old room has been dealt with. The client may be null, hence
    // the separate test before its joinedRoom event is used.
    room.Attach(client);
    if (client)
        room.Add(client->joinedRoom, [] { GoToScreen(ScreenName::MatchMakingScreen, SELF); });
    ShowPlayer();
    // Kept last because, with no stored login, it schedules the move to the sign-up screen.
    AutoLoginExistingUser();
}

void RaceSelectionScreen::Leave(ScreenName to) {
    // Enable() runs inside the show; changing screens there would leave this one marked shown
    // while hidden, so the change waits for the next frame.
    StopTask(leaving);
    leaving = StartTask(GoToNextFrame(to));
}

platform::Task<void> RaceSelectionScreen::GoToNextFrame(ScreenName to) {
    co_await platform::NextFrame{};
    // The screen may have been hidden during the wait; the change is then dropped, so it cannot
    // override where the player has gone since.
    if (isActive()) GoToScreen(to, SELF);
}

void RaceSelectionScreen::ShowPlayer() {
    const int index = GameConstants::CurrentAvatar;
    // An index outside the list keeps the picture already shown: with 5 sprites, 0 to 4 set one,
    // while -1 and 5 change nothing. The sign is tested before the cast, as a negative number
    // would turn into a huge unsigned one.
    if (ProfilePicture && index >= 0 && static_cast<size_t>(index) < avatarSprites.size())
        ProfilePicture->SetSprite(avatarSprites[static_cast<size_t>(index)]);
    if (PlayerName) PlayerName->SetText(GameConstants::PlayerName);
}

void RaceSelectionScreen::ShowBalances() {
    // Balances are shown with two decimals, so 12.5 reads 12.50.
    if (WinningBalance)
        WinningBalance->SetText(fmt::format("{:.2f}", float(GameConstants::WinningBalance)));
    if (MainBalance)
        MainBalance->SetText(fmt::format("{:.2f}", float(GameConstants::WalletBalance)));
}

// Shared by the configuration, balance and login requests. The detailed error goes to the log; the
// player sees one fixed text.
void RaceSelectionScreen::OnRequestFailed(std::string_view error) {
    platform::Log::Error("Lobby request failed: {}", error);
    HideLoading();
    ShowMessage(REQUEST_FAILED);
}

void RaceSelectionScreen::GetAppConfiguration() {
    if (!APIManager::Instance) return;
    ShowLoading();
    // The reply may come after this screen is destroyed. The weak pointer expires together with
    // the lifetime member, so each callback tests it before touching this. Any new request here
    // needs the same guard.
    std::weak_ptr<int> alive = lifetime;
    APIManager::Instance->GetAppConfiguration(
        [this, alive](std::string_view reply) {
            if (!alive.expired()) OnConfiguration(reply);
        },
        [this, alive](std::string_view error) {
            if (!alive.expired()) OnRequestFailed(error);
        });
}

// An unreadable reply shows a fixed text, while a readable one without Data shows the server's own
// message. Neither touches the stored configuration.
void RaceSelectionScreen::OnConfiguration(std::string_view reply) {
    HideLoading();
    const auto parsed = ReadRecord<AppConfigurationDataParser>(reply);
    if (!parsed) {
        ShowMessage(CONFIGURATION_UNREADABLE);
        return;
    }
    if (!parsed->Data) {
        ShowMessage(parsed->Message);
        return;
    }
    // The payment buttons depend on stored configuration values, so they are updated after the
    // store and only if it reports success.
    if (StoreAppConfiguration(*parsed, AppConfigurationScope::All)) UpdatePaymentButtons();
}

// In a Play Store build payments are open if the flag is nonzero or the app is older than the
// limit. With flag 0 and limit 1.5, version 1.2 keeps the buttons usable and version 1.5 disables
// them. Other builds leave the buttons as they are.
void RaceSelectionScreen::UpdatePaymentButtons() {
    if (!IsPlayStoreBuild) return;
    const bool enabled = GameConstants::App_Payment_Game_Enabled != 0 ||
                         VersionNumber(platform::BuildSettings::GetString("appVersion")) <
                             GameConstants::Pg_Disabled_Minmum_App_Version;
    if (addMoneyButton) addMoneyButton->interactable = enabled;
    if (withdrawalButton) withdrawalButton->interactable = enabled;
}

// Shows no loading message, unlike the configuration and login requests; the old balance stays in
// view until the reply.
void RaceSelectionScreen::GetUserBalance() {
    if (!APIManager::Instance) return;
    std::weak_ptr<int> alive = lifetime;
    APIManager::Instance->GetUserBalance(
        [this, alive](std::string_view reply) {
            if (!alive.expired()) OnBalance(reply);
        },
        [this, alive](std::string_view error) {
            if (!alive.expired()) OnRequestFailed(error);
        });
}

void RaceSelectionScreen::OnBalance(std::string_view reply) {
    const auto parsed = ReadRecord<UserBalance>(reply);
    if (!parsed) {
        ShowMessage(BALANCE_UNREADABLE);
        return;
    }
    if (!parsed->Data) {
        ShowMessage(parsed->Message);
        return;
    }
    // The three balances are replaced together, and only after the reply has proved readable and
    // has data; otherwise the earlier values stay.
    GameConstants::WalletBalance = parsed->Data->WalletBalance;
    GameConstants::WinningBalance = parsed->Data->WinningBalance;
    GameConstants::UsableBalance = parsed->Data->UsableBalance;
    ShowBalances();
}

void RaceSelectionScreen::AutoLoginExistingUser() {
    if (!GameConstants::Login) {
        // Enable calls this method, so the change goes through Leave and happens on the next
        // frame, not inside the show.
        Leave(ScreenName::SignupScreen);
        return;
    }
    if (!APIManager::Instance) return;
    ShowLoading();
    std::weak_ptr<int> alive = lifetime;
    APIManager::Instance->AutoLoginExistingUser(
        [this, alive](std::string_view reply) {
            if (!alive.expired()) OnAutoLogin(reply);
        },
        [this, alive](std::string_view error) {
            if (!alive.expired()) OnRequestFailed(error);
        });
}

namespace {
void StoreLogin(const AutoLoginData& data) {
    PlayerProfileStore::StoreAccount(data);
    PlayerProfileStore::StoreStanding(data);
    // Only the exact text "Y" counts as verified; an empty status or a lower-case "y" gives false.
    GameConstants::EmailVerified = data.EmailVerificationStatus == "Y";
}
}  // namespace

void RaceSelectionScreen::OnAutoLogin(std::string_view reply) {
    HideLoading();
    const auto parsed = ReadRecord<AutoLoginDataParser>(reply);
    if (!parsed) {
        ShowMessage(LOGIN_UNREADABLE);
        return;
    }
    // The refusals carry no profile, so they are acted on before the data is looked at.
    switch (parsed->Status) {
        case ReplyStatus::LOGIN_EXPIRED:
            // The server no longer takes the key; the device keeps none it cannot use.
            GameConstants::Login = false;
            // The login flag and the key go together: with Login false, the next Enable leads to
            // sign-up instead of asking the server again.
            GameConstants::AuthKey.Delete();
            GoToScreen(ScreenName::SignupScreen, SELF);
            ShowMessage(parsed->Message);
            return;
        case ReplyStatus::SHOW_MESSAGE:
            ShowMessage(parsed->Message);
            return;
        case ReplyStatus::UPDATE_REQUIRED:
            // Once the player has postponed the update, the reply is dropped silently: no popup,
            // no stored profile, and autoLoginSuccess is not set.
            if (AppUpdatePopup::postponedThisRun) return;
            if (UISystem::ViewController* controller = UISystem::ViewController::Instance)
                controller->ShowPopup(PopupName::AppUpdatePopup);
            return;
        default:
            break;
    }
    // Catches the statuses the switch lets through, and also a SUCCESS without Data, which must
    // not reach the dereference below.
    if (parsed->Status != ReplyStatus::SUCCESS || !parsed->Data) {
        ShowMessage(parsed->Message);
        return;
    }
    // Storing comes first, because the two display methods read GameConstants and not the reply.
    StoreLogin(*parsed->Data);
    ShowPlayer();
    ShowBalances();
    GameConstants::autoLoginSuccess = true;
    // Set again because Enable chose the lock image before this reply had been stored.
    if (privateLockImage) privateLockImage->SetActive(IsPrivateRaceLocked());
}

// The checks run in a fixed order. Quick race opens its popup without a connection test, and a
// locked private race is explained even when offline. The shared raceItem changes only once a
// choice is accepted, so a refused one leaves the earlier value.
void RaceSelectionScreen::OnRaceKind(RaceItem item) {
    if (item == RaceItem::QuickRace) {
        GameEnums::raceItem = item;
        OpenPopup(PopupName::QuickMatchPopup);
        return;
    }
    if (item == RaceItem::PrivateRace && IsPrivateRaceLocked()) {
        // With 10 races needed and 7 played, 3 remain and the message asks for 3 more.
        const float remaining =
            GameConstants::RacesCountForEnableBikeMode - GameConstants::TotalBattle;
        // The runtime wrapper skips the compile-time check of the pattern; a placeholder with no
        // matching argument would throw here.
        ShowMessage(fmt::format(fmt::runtime(PRIVATE_LOCKED_MESSAGE), FormatCount(remaining)));
        return;
    }
    if (!Connected()) {
        platform::Toast::Show(NO_INTERNET_TOAST);
        return;
    }
    GameEnums::raceItem = item;
    GoToScreen(ScreenName::HomeScreen, SELF);
}

// Gives null if the list has no entry of that name or its entry holds no popup, so callers test
// the result before using it.
UISystem::Popup* RaceSelectionScreen::OwnPopup(PopupName name) const {
    for (const UISystem::PopupView& view : popupViews)
        if (view.popupName == name) return view.popup;
    return nullptr;
}

void RaceSelectionScreen::OpenPopup(PopupName name) {
    CanvasUtility::ShowPopups(this, popupViews, name);
}

// An open side popup stops the exit question but is not closed here. ReferralPopup, for one, sets
// its own back-key action.
void RaceSelectionScreen::Back() {
    for (const PopupName name : SIDE_POPUPS)
        if (UISystem::Popup* open = OwnPopup(name); open && open->isActive()) return;
    OpenPopup(PopupName::GameExitPopup);
}

// One press closes one popup. With settings and bonus both open, the first press hides settings,
// the second hides bonus and the third asks about leaving.
void RaceSelectionScreen::OnBackButton() {
    for (const PopupName name : SIDE_POPUPS) {
        if (UISystem::Popup* open = OwnPopup(name); open && open->isActive()) {
            open->Hide();
            return;
        }
    }
    OpenPopup(PopupName::GameExitPopup);
}

}  // namespace Korvane::UI

// The base fields are listed along with this screen's own. A widget pointer added to the class
// needs its entry here too, or the registry does not know it.
KV_REGISTER_COMPONENT_AS(
    Korvane::UI::RaceSelectionScreen, RaceSelectionScreen, UISystem::BaseUI::Fields(f),
    f.Field("IsPlayStoreBuild", &Korvane::UI::RaceSelectionScreen::IsPlayStoreBuild),
    f.Field("invitePicture", &Korvane::UI::RaceSelectionScreen::invitePicture),
    f.Field("avatarSprites", &Korvane::UI::RaceSelectionScreen::avatarSprites),
    f.Field("ProfilePicture", &Korvane::UI::RaceSelectionScreen::ProfilePicture),
    f.Field("PlayerName", &Korvane::UI::RaceSelectionScreen::PlayerName),
    f.Field("WinningBalance", &Korvane::UI::RaceSelectionScreen::WinningBalance),
    f.Field("MainBalance", &Korvane::UI::RaceSelectionScreen::MainBalance),
    f.Field("privateLockImage", &Korvane::UI::RaceSelectionScreen::privateLockImage),
    f.Field("practiceButton", &Korvane::UI::RaceSelectionScreen::practiceButton),
    f.Field("playWithMoneyButton", &Korvane::UI::RaceSelectionScreen::playWithMoneyButton),
    f.Field("privateRaceButton", &Korvane::UI::RaceSelectionScreen::privateRaceButton),
    f.Field("quickRaceButton", &Korvane::UI::RaceSelectionScreen::quickRaceButton),
    f.Field("profileButton", &Korvane::UI::RaceSelectionScreen::profileButton),
    f.Field("addMoneyButton", &Korvane::UI::RaceSelectionScreen::addMoneyButton),
    f.Field("withdrawalButton", &Korvane::UI::RaceSelectionScreen::withdrawalButton),
    f.Field("referralButton", &Korvane::UI::RaceSelectionScreen::referralButton),
    f.Field("leaderboardButton", &Korvane::UI::RaceSelectionScreen::leaderboardButton),
    f.Field("bonusLeaderboardButton", &Korvane::UI::RaceSelectionScreen::bonusLeaderboardButton),
    f.Field("bonusButton", &Korvane::UI::RaceSelectionScreen::bonusButton),
    f.Field("settingsButton", &Korvane::UI::RaceSelectionScreen::settingsButton),
    f.Field("carCustomisationButton", &Korvane::UI::RaceSelectionScreen::carCustomisationButton),
    f.Field("backButton", &Korvane::UI::RaceSelectionScreen::backButton));
