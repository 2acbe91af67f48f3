#pragma once
// The vehicle-class choice after the lobby: car or bike (the bike locked until enough races
// for money were played), and the way to the profile, the settings and the withdrawal.
#include "core/VehicleType.h"
#include "platform/engine/Event.h"
#include "screens/common/ButtonBindings.h"
#include "ui/PopupList.h"
#include "ui/Screen.h"

#include <string>
#include <vector>

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace Korvane::UI {

class HomeScreen : public UISystem::Screen, public UISystem::PopupList {
public:
    /// Build index the join-race button opens: the car practice race of data/scenes/index.json.
    static constexpr int JOIN_RACE_SCENE_INDEX = 4;
    static constexpr const char* BIKE_LOCKED_MESSAGE =
        "Play {0} more real money races to unlock the bike mode.";
    /// Shown by the withdrawal button while the scene has no withdrawal popup.
    static constexpr const char* WITHDRAWAL_UNAVAILABLE = "Withdrawal is not available yet.";

    std::vector<std::string> avatarSprites;  ///< index = GameConstants::CurrentAvatar
    platform::Image* ProfilePicture = nullptr;
    platform::GameObject* bikeLockImage = nullptr;
    platform::Text* PlayerName = nullptr;
    platform::Button* carButton = nullptr;
    platform::Button* bikeButton = nullptr;
    platform::Button* profileButton = nullptr;
    platform::Button* continueButton = nullptr;
    platform::Button* settingsButton = nullptr;
    platform::Button* withdrawalButton = nullptr;
    platform::Button* joinRaceButton = nullptr;

    static bool IsBikeLocked();
    /// The locked bike's message with the number of races still to play.
    static std::string BikeLockedMessage();

    /// Shows the avatar of GameConstants::CurrentAvatar; an index outside the list keeps the
    /// picture as it is.
    void ShowAvatar();
    void OnCarButton();
    void OnBikeButton();
    void OnProfileButton();
    void OnContinueButton();
    void OnWithdrawalButton();
    void OnJoinRaceButton();

    void OnCreate() override;
    void OnDestroy() override;
    using UISystem::Screen::Show;
    void Show() override;
    void Hide() override;
    void Enable() override;
    void Disable() override;
    void Back() override;

private:
    void ChooseVehicle(VehicleType vehicleType);

    ButtonBindings buttons;
    platform::SubscriptionId avatarSubscription = 0;
};

}  // namespace Korvane::UI
