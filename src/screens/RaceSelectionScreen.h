#pragma once
// The lobby: the race kinds, the wallet, and the ways to the profile, payments, referral,
// leaderboards and bonus. Each time it is shown it refreshes the balance and checks the
// stored login with the server; once per scene load it fetches the app configuration.
#include "core/RaceItem.h"
#include "network/RoomSubscriptions.h"
#include "platform/engine/Task.h"
#include "screens/common/ButtonBindings.h"
#include "ui/PopupList.h"
#include "ui/PopupName.h"
#include "ui/Screen.h"
#include "ui/ScreenName.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace Korvane::UI {

class RaceSelectionScreen : public UISystem::Screen, public UISystem::PopupList {
public:
    static constexpr const char* LOADING_MESSAGE = "Loading...";
    static constexpr const char* NO_INTERNET_TOAST = "No Internet Connection";
    static constexpr const char* REQUEST_FAILED =
        "Something went wrong, Please Check your internet Coonection";
    static constexpr const char* CONFIGURATION_UNREADABLE = "App configuration not retrieve";
    static constexpr const char* BALANCE_UNREADABLE = "User Balance not retrieve";
    static constexpr const char* LOGIN_UNREADABLE = "Login data not retrieve";
    static constexpr const char* PRIVATE_LOCKED_MESSAGE =
        "Play {0} more real money races to unlock the private mode.";
    static constexpr const char* INVITE_FILE = "Invite.png";

    bool IsPlayStoreBuild = true;
    std::string invitePicture;  ///< content file copied to the data folder; empty: none yet
    std::vector<std::string> avatarSprites;  ///< index = GameConstants::CurrentAvatar
    platform::Image* ProfilePicture = nullptr;
    platform::Text* PlayerName = nullptr;
    platform::Text* WinningBalance = nullptr;
    platform::Text* MainBalance = nullptr;
    platform::GameObject* privateLockImage = nullptr;
    platform::Button* practiceButton = nullptr;
    platform::Button* playWithMoneyButton = nullptr;
    platform::Button* privateRaceButton = nullptr;
    platform::Button* quickRaceButton = nullptr;
    platform::Button* profileButton = nullptr;
    platform::Button* addMoneyButton = nullptr;
    platform::Button* withdrawalButton = nullptr;
    platform::Button* referralButton = nullptr;
    platform::Button* leaderboardButton = nullptr;
    platform::Button* bonusLeaderboardButton = nullptr;
    platform::Button* bonusButton = nullptr;
    platform::Button* settingsButton = nullptr;
    platform::Button* carCustomisationButton = nullptr;
    platform::Button* backButton = nullptr;

    static bool IsPrivateRaceLocked();

    void GetAppConfiguration();
    void GetUserBalance();
    /// The only check of the stored login: the sign-up without one, else the server's verdict.
    void AutoLoginExistingUser();
    void UpdatePaymentButtons();
    void OnRaceKind(RaceItem item);
    /// The on-screen back button: closes the first open side popup, else asks to exit.
    void OnBackButton();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override { buttons.Clear(); }
    using UISystem::Screen::Show;
    void Show() override;
    void Hide() override;
    void Enable() override;
    void Disable() override;
    void Back() override;

private:
    void BindButtons();
    void Leave(UISystem::ScreenName to);
    platform::Task<void> GoToNextFrame(UISystem::ScreenName to);
    void CopyInvitePicture() const;
    void ShowPlayer();
    void ShowBalances();
    void OpenPopup(UISystem::PopupName name);
    UISystem::Popup* OwnPopup(UISystem::PopupName name) const;
    void OnConfiguration(std::string_view reply);
    void OnBalance(std::string_view reply);
    void OnAutoLogin(std::string_view reply);
    void OnRequestFailed(std::string_view error);

    ButtonBindings buttons;
    RoomSubscriptions room;  ///< while enabled: a joined room leads to matchmaking
    platform::TaskHandle leaving;
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);  ///< replies check it still lives
};

}  // namespace Korvane::UI
