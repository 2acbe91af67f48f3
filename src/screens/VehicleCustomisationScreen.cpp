/*
 * Drives a set of showroom rows of which seletedId names the current one. Enable turns the stage
 * on and picks the row from GameEnums::vehicleType; the step, colour and type buttons then act on
 * whatever row Showroom() returns, and Disable hides that row and the stage again. Showroom()
 * gives null for an index outside the list or an empty slot, so its callers test the pointer
 * first. Model and colour changes are handed to the row's VisualizationController; the screen
 * itself keeps just the row index.
 */
#include "screens/VehicleCustomisationScreen.h"

#include "content/showroom/VisualizationController.h"
#include "core/GameConstants.h"
#include "core/GameEnums.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "screens/common/ScreenNavigation.h"

#include <fmt/format.h>

namespace Korvane::UI {

using UISystem::ScreenName;

namespace {
constexpr const char* SELF = "VehicleCustomisationScreen";
}

void VehicleCustomisationScreen::OnCreate() {
    Screen::OnCreate();
    buttons.Bind(nextButton, [this] { OnNextButtonClicked(); });
    buttons.Bind(prevButton, [this] { OnPrevButtonClicked(); });
    buttons.Bind(continueButton, [this] { OnContinueButtonClicked(); });
    buttons.Bind(vehicleTypeButton, [this] { ChangeVehicleType(); });
    // The lambda copies i, so button 2 keeps passing 2 after the loop has moved on.
    for (size_t i = 0; i < colorButtons.size(); ++i)
        buttons.Bind(colorButtons[i], [this, i] { OnColorButtonClicked(static_cast<int>(i)); });
    // Surplus buttons are reported here but stay bound. With 6 buttons and 5 colours, button 5
    // does nothing but log an error when pressed.
    if (colorButtons.size() > colors.size())
        platform::Log::Error("{}: {} colour buttons for {} colours", SELF, colorButtons.size(),
                             colors.size());
    for (VisualizationController* row : visualizationControllers)
        if (row) row->gameObject().SetActive(false);
    if (showroomStage) showroomStage->SetActive(false);
}

// seletedId is also a registered field, so it may hold a value that fits no row. The sign is
// tested before the cast, because -1 as size_t would be a huge index.
VisualizationController* VehicleCustomisationScreen::Showroom() const {
    if (seletedId < 0 || static_cast<size_t>(seletedId) >= visualizationControllers.size())
        return nullptr;
    return visualizationControllers[static_cast<size_t>(seletedId)];
}

void VehicleCustomisationScreen::Enable() {
    Screen::Enable();
    if (showroomStage) showroomStage->SetActive(true);
    if (GameEnums::vehicleType == VehicleType::Bike) {
        // Has to run before ShowBikes, which overwrites seletedId; afterwards the row that was
        // showing could no longer be found through it.
        HideShowroom();
        ShowBikes();
    } else {
        ShowCars();
    }
    UpdateButtons();
    ShowHeader();
}

void VehicleCustomisationScreen::Disable() {
    HideShowroom();
    if (showroomStage) showroomStage->SetActive(false);
    Screen::Disable();
}

void VehicleCustomisationScreen::HideShowroom() {
    if (VisualizationController* row = Showroom()) row->gameObject().SetActive(false);
}

void VehicleCustomisationScreen::ShowShowroom(size_t index) {
    // The index is stored even when no row exists for it. Showroom() then returns null, and the
    // stepping and painting buttons do nothing until a valid row is chosen.
    seletedId = static_cast<int>(index);
    VisualizationController* row = Showroom();
    if (!row) return;
    row->gameObject().SetActive(true);
    // A row shown again shows its choice again (its own start selects entry 0 the first time).
    row->ChangeSelectedVisulizer(row->selectedID);
}

void VehicleCustomisationScreen::ShowHeader() {
    // An avatar number outside avatarSprites leaves the picture as it is.
    const int avatar = GameConstants::CurrentAvatar;
    if (ProfilePicture && avatar >= 0 && static_cast<size_t>(avatar) < avatarSprites.size())
        ProfilePicture->SetSprite(avatarSprites[static_cast<size_t>(avatar)]);
    if (mainBalanceCoins)
        mainBalanceCoins->SetText(fmt::format("{0}", float(GameConstants::WalletBalance)));
    if (PlayerName) PlayerName->SetText(GameConstants::PlayerName);
}

void VehicleCustomisationScreen::UpdateButtons() {
    const VisualizationController* row = Showroom();
    if (nextButton)
        nextButton->interactable =
            row && static_cast<size_t>(row->selectedID) < row->visualizerDatas.size();
    if (prevButton) prevButton->interactable = true;
}

void VehicleCustomisationScreen::Step(int delta) {
    // The new id is passed on unchecked: stepping back from entry 0 hands over -1, so what happens
    // beyond either end is decided in ChangeSelectedVisulizer. UpdateButtons comes last because it
    // reads the selectedID that results.
    if (VisualizationController* row = Showroom())
        row->ChangeSelectedVisulizer(row->selectedID + delta);
    UpdateButtons();
}

void VehicleCustomisationScreen::OnNextButtonClicked() {
    Step(1);
}

void VehicleCustomisationScreen::OnPrevButtonClicked() {
    Step(-1);
}

void VehicleCustomisationScreen::OnColorButtonClicked(int colorIndex) {
    if (colorIndex < 0 || static_cast<size_t>(colorIndex) >= colors.size()) {
        platform::Log::Error("{}: no colour {}", SELF, colorIndex);
        return;
    }
    if (VisualizationController* row = Showroom())
        row->ChangeColor(colors[static_cast<size_t>(colorIndex)]);
}

void VehicleCustomisationScreen::ChangeVehicleType() {
    if (visualizationControllers.empty()) return;
    HideShowroom();
    // Wraps round the list: with two rows, 0 goes to 1, and 1 gives 2, which is not below the size
    // and so becomes 0. The empty list was turned away above, so row index 0 exists.
    const size_t next = static_cast<size_t>(seletedId) + 1;
    ShowShowroom(next >= visualizationControllers.size() ? 0 : next);
    UpdateButtons();
}

void VehicleCustomisationScreen::OnContinueButtonClicked() {
    GoToScreen(ScreenName::VehicalModeScreen, SELF);
}

}  // namespace Korvane::UI

using Korvane::UI::VehicleCustomisationScreen;
// The strings are plain text that the compiler does not tie to the members; renaming a member
// leaves its string, odd spellings included, as it was.
KV_REGISTER_COMPONENT_AS(
    VehicleCustomisationScreen, VehicleCustomisationScreen, UISystem::BaseUI::Fields(f),
    f.Field("visualizationControllers", &VehicleCustomisationScreen::visualizationControllers),
    f.Field("colors", &VehicleCustomisationScreen::colors),
    f.Field("colorButtons", &VehicleCustomisationScreen::colorButtons),
    f.Field("nextButton", &VehicleCustomisationScreen::nextButton),
    f.Field("prevButton", &VehicleCustomisationScreen::prevButton),
    f.Field("continueButton", &VehicleCustomisationScreen::continueButton),
    f.Field("vehicleTypeButton", &VehicleCustomisationScreen::vehicleTypeButton),
    f.Field("showroomStage", &VehicleCustomisationScreen::showroomStage),
    f.Field("avatarSprites", &VehicleCustomisationScreen::avatarSprites),
    f.Field("PlayerName", &VehicleCustomisationScreen::PlayerName),
    f.Field("mainBalanceCoins", &VehicleCustomisationScreen::mainBalanceCoins),
    f.Field("ProfilePicture", &VehicleCustomisationScreen::ProfilePicture),
    f.Field("seletedId", &VehicleCustomisationScreen::seletedId));
