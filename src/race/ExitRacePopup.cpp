/*
 * Asks for confirmation before a race or practice run is left. The texts are chosen when the popup
 * is enabled, and a confirmed exit goes to whichever controller is installed in RaceControls, so
 * the popup does not depend on a particular race class.
 */
#include "race/ExitRacePopup.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "race/PracticeScenes.h"
#include "race/RaceControls.h"

namespace Korvane::UI {

void ExitRacePopup::OnCreate() {
    Popup::OnCreate();
    buttons.Bind(confirmButton, [this] { OnConfirm(); });
    buttons.Bind(closeButton, [this] { Hide(); });
}

// The scene is looked up on each enabling, so one popup serves both cases; a text widget that is
// not assigned is skipped.
void ExitRacePopup::Enable() {
    Popup::Enable();
    const bool practice = Korvane::IsPracticeScene(engine().scenes.ActiveSceneName());
    if (PopupText) PopupText->SetText(practice ? PRACTICE_MESSAGE : RACE_MESSAGE);
    if (ButtonText) ButtonText->SetText(practice ? PRACTICE_CAPTION : RACE_CAPTION);
}

void ExitRacePopup::OnConfirm() {
    Hide();
    // Without an installed controller the popup still closes, and the player stays in the scene
    // with only an error logged.
    if (RaceControls* controls = RaceControls::Current())
        controls->OnConfirmedExitRaceButton();
    else
        platform::Log::Error("ExitRacePopup: no race controller in the scene to leave");
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::ExitRacePopup, ExitRacePopup, UISystem::BaseUI::Fields(f),
                         f.Field("PopupText", &Korvane::UI::ExitRacePopup::PopupText),
                         f.Field("ButtonText", &Korvane::UI::ExitRacePopup::ButtonText),
                         f.Field("confirmButton", &Korvane::UI::ExitRacePopup::confirmButton),
                         f.Field("closeButton", &Korvane::UI::ExitRacePopup::closeButton));
