#pragma once
// The garage: pages through the showroom of the current vehicle class (cars in entry 0, bikes
// in entry 1) and paints the shown vehicle from the palette; the choice becomes the player's
// car or bike. The showroom stage (camera and vehicles) is shown only with this screen.
#include "platform/engine/Color.h"
#include "screens/common/ButtonBindings.h"
#include "ui/Screen.h"

#include <string>
#include <vector>

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace Korvane {
class VisualizationController;
}

namespace Korvane::UI {

class VehicleCustomisationScreen : public UISystem::Screen {
public:
    static constexpr size_t CAR_SHOWROOM = 0;
    static constexpr size_t BIKE_SHOWROOM = 1;

    std::vector<VisualizationController*> visualizationControllers;
    std::vector<platform::Color> colors;          ///< the palette
    std::vector<platform::Button*> colorButtons;  ///< button i paints colors[i]
    platform::Button* nextButton = nullptr;
    platform::Button* prevButton = nullptr;
    platform::Button* continueButton = nullptr;
    platform::Button* vehicleTypeButton = nullptr;
    platform::GameObject* showroomStage = nullptr;  ///< camera and rows, shown with the screen
    std::vector<std::string> avatarSprites;         ///< index = GameConstants::CurrentAvatar
    platform::Text* PlayerName = nullptr;
    platform::Text* mainBalanceCoins = nullptr;
    platform::Image* ProfilePicture = nullptr;
    int seletedId = 0;

    void ShowCars() { ShowShowroom(CAR_SHOWROOM); }
    void ShowBikes() { ShowShowroom(BIKE_SHOWROOM); }
    void UpdateButtons();
    void OnNextButtonClicked();
    void OnPrevButtonClicked();
    void OnColorButtonClicked(int colorIndex);
    void ChangeVehicleType();
    void OnContinueButtonClicked();
    VisualizationController* Showroom() const;

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }
    void Enable() override;
    void Disable() override;
    void Back() override { OnContinueButtonClicked(); }

private:
    void ShowShowroom(size_t index);
    void HideShowroom();
    void ShowHeader();
    void Step(int delta);

    ButtonBindings buttons;
};

}  // namespace Korvane::UI
