/*
 * Ends a practice run: trigger enter, stay and exit all lead to Finish, which hides the race
 * screen's footer and then asks the view controller for the winner screen.
 */
#include "race/PracticeMode.h"

#include "core/GameEnums.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "race/GameplayScreen.h"
#include "race/RaceScreenLookup.h"
#include "ui/ViewController.h"

namespace Korvane {

void PracticeMode::Finish(platform::Collider& other) {
    if (isTriggered || GameEnums::raceItem != RaceItem::Practice ||
        !other.gameObject().CompareTag(FINISHING_LINE_TAG))
        return;
    // Set before the screen work: stay and exit calls for the same line follow through this method
    // and would otherwise change the screen again.
    isTriggered = true;
    platform::Log::Info("Practice finished");
    auto* gameplay =
        UI::FindScreenOfScene<UI::GameplayScreen>(UISystem::ScreenName::GameplayScreen);
    if (gameplay && gameplay->footer) gameplay->footer->SetActive(false);
    if (UISystem::ViewController::Instance)
        UISystem::ViewController::Instance->ChangeScreen(UISystem::ScreenName::WinnerScreen);
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::PracticeMode, PracticeMode,
                         f.Field("isTriggered", &Korvane::PracticeMode::isTriggered));
