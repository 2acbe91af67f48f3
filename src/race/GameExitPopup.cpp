/*
 * Confirms quitting the application: yes hides the popup and asks the engine to quit, while
 * continue only hides it.
 */
#include "race/GameExitPopup.h"

#include "core/GameConstants.h"
#include "platform/engine/Engine.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"

namespace Korvane::UI {

void GameExitPopup::OnCreate() {
    Popup::OnCreate();
    buttons.Bind(yesButton, [this] { OnYesButton(); });
    buttons.Bind(continueButton, [this] { OnContinueButton(); });
}

void GameExitPopup::OnYesButton() {
    Hide();
    engine().Quit();
}

// Static, so a logout can clear the shared login flag without a popup instance; it touches nothing
// else.
void GameExitPopup::ResetOnLogout() {
    GameConstants::Login = false;
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::GameExitPopup, GameExitPopup, UISystem::BaseUI::Fields(f),
                         f.Field("yesButton", &Korvane::UI::GameExitPopup::yesButton),
                         f.Field("continueButton", &Korvane::UI::GameExitPopup::continueButton));
