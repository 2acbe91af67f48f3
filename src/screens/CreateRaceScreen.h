#pragma once
// The race setup: the model of the chosen class, the theme, the race type and the entry fee,
// then the action button, which checks downloads and locks and either starts the practice or
// asks the server for the race and joins its room. Joining a private race by code, or a quick
// race, locks the choices the room already fixed.
#include "platform/engine/Task.h"
#include "screens/common/ButtonBindings.h"
#include "screens/common/ReplyGuard.h"
#include "screens/common/RoomJoinHandling.h"
#include "screens/common/ShowroomView.h"
#include "ui/PopupList.h"
#include "ui/Screen.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {
class VisualizationController;
}

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace Korvane::UI {

class CreateRaceScreen : public UISystem::Screen, public UISystem::PopupList {
public:
    static constexpr const char* DOWNLOAD_NEEDED =
        "Please download additional resources to continue gameplay";
    static constexpr const char* JOIN_FAILED = "Room joined failed, try to join another room";

    platform::Text* headerText = nullptr;
    platform::Text* actionCaption = nullptr;
    platform::Text* vehicleNameText = nullptr;
    platform::Text* themeNameText = nullptr;
    platform::Image* themeThumbnail = nullptr;
    std::vector<std::string> themeSprites;  ///< index = ThemeType
    platform::GameObject* themeLockImage = nullptr;
    platform::Text* raceTypeText = nullptr;
    platform::GameObject* raceTypeLockImage = nullptr;
    platform::GameObject* setupControls = nullptr;
    platform::GameObject* themeSelectors = nullptr;
    platform::GameObject* raceTypeSelectors = nullptr;
    platform::GameObject* entryFeeGroup = nullptr;
    platform::GameObject* raceTypeGroup = nullptr;
    platform::Text* entryFeeText = nullptr;
    platform::Button* entryFeeButton = nullptr;
    platform::Button* themeNextButton = nullptr;
    platform::Button* themePrevButton = nullptr;
    platform::Button* vehicleNextButton = nullptr;
    platform::Button* vehiclePrevButton = nullptr;
    platform::Button* raceTypeButton = nullptr;
    platform::Button* rulesButton = nullptr;
    platform::Button* backButton = nullptr;
    platform::Button* joinRoomButton = nullptr;
    std::vector<VisualizationController*> visualizationControllers;  ///< cars, then bikes
    platform::GameObject* showroomStage = nullptr;

    std::int64_t pendingDownloadSize = 0;  ///< bytes the preloader still has to fetch

    /// The action button: the checks in their order, then the practice or the race request.
    void JoinRoom();
    /// An entry's join button in the entry-amount popup: the download check, then the request.
    void JoinRoomUsingRandomParameters();
    /// Asks the server for the race, then joins the room (the overlay stays until joined).
    void RequestRace();
    /// The room join for the server's permission: by name for a private race by code or a quick
    /// race, otherwise the random join.
    void StartRoomJoin();
    /// The random join (a private race creates its room); false when not connected.
    bool JoinRace();
    /// The join of the named room; false when not connected.
    bool JoinRace_2(const std::string& roomName);

    void ChangeTheme(int delta);
    void ChangeVehicle(int delta);
    void ToggleRaceType();
    /// The fee shown, which also becomes the joiner's entry amount.
    void SetEntryFee(float amount);
    void RefreshEntryAmounts();
    void ConfigureRaceTypes();

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }
    using UISystem::Screen::Show;
    void Show() override;
    void Hide() override;
    void Enable() override;
    void Disable() override;
    void Back() override;

private:
    void BindButtons();
    void LockInputs();
    void ShowChoices();
    void ShowTheme();
    void ShowRaceType();
    void ShowVehicleName();
    void AskForDownload();
    platform::Task<void> FetchDownloadSize();

    ButtonBindings buttons;
    ShowroomView showroom;
    ReplyGuard guard;
    RoomJoinHandling joins;
    platform::TaskHandle sizeTask;
};

}  // namespace Korvane::UI
