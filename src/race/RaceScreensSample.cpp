/*
 * Writes the configured race entry and vehicle class into the shared GameEnums values on creation,
 * then on start opens the chosen popup, if one is set, a frame later over the view controller's
 * current view.
 */
#include "race/RaceScreensSample.h"

#include "core/GameEnums.h"
#include "platform/engine/Awaitables.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "ui/CanvasUtility.h"
#include "ui/ViewController.h"

namespace Korvane {

void RaceScreensSample::OnCreate() {
    // These are program-wide values, so they stay set after this component is gone until something
    // else writes them.
    GameEnums::raceItem = static_cast<RaceItem>(raceItem);
    GameEnums::vehicleType = static_cast<VehicleType>(vehicleType);
}

void RaceScreensSample::OnStart() {
    if (popup != UISystem::PopupName::None) StartTask(OpenPopup());
}

platform::Task<void> RaceScreensSample::OpenPopup() {
    // The controller shows its first screen when it starts, which may be after this.
    co_await platform::NextFrame{};
    // currentView is read only after the wait, so the popup lands on the screen the controller has
    // opened by then.
    if (UISystem::ViewController* controller = UISystem::ViewController::Instance)
        UISystem::CanvasUtility::ShowPopups(controller->currentView, popup);
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::RaceScreensSample, RaceScreensSample,
                         f.Field("raceItem", &Korvane::RaceScreensSample::raceItem),
                         f.Field("vehicleType", &Korvane::RaceScreensSample::vehicleType),
                         f.Field("popup", &Korvane::RaceScreensSample::popup));
