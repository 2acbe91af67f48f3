/*
 * Runs the practice ride on a single bike: the lobby's choice becomes selectedBikeIndex, Spawn()
 * turns that index into a bike, and newVehicle then serves the camera, the recentre button and the
 * base class's questions about the vehicle. ChooseVehicle() has to run before Spawn() for the
 * choice to count, and before OnUpdate() can reach the button, since it also finds the gameplay
 * screen.
 */
#include "race/BikePracticeManager.h"

#include "core/GameEnums.h"
#include "platform/engine/GameObject.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/BikeFollowCamera.h"
#include "platform/vehicles/PlayerVehicles.h"
#include "platform/widgets/Button.h"
#include "race/GameplayScreen.h"
#include "race/RaceScreenLookup.h"
#include "race/ResultAnimHandler.h"

namespace Korvane {

void BikePracticeManager::ChooseVehicle() {
    gameplayScreen =
        UI::FindScreenOfScene<UI::GameplayScreen>(UISystem::ScreenName::GameplayScreen);
    // Goes through SelectVehicle() so that the result stage gets the same index as the spawn.
    SelectVehicle(static_cast<int>(GameEnums::bikeType));
}

void BikePracticeManager::SelectVehicle(int index) {
    selectedBikeIndex = index;
    // Without a result stage only the index is stored.
    if (ResultAnimHandler::Instance) ResultAnimHandler::Instance->SelectVehicle(index);
}

platform::GameObject* BikePracticeManager::Spawn() {
    platform::GameObject* bike = InstantiateAtSpawn(selectedBikeIndex);
    // Replaced on each spawn. If the object has no BikeController this is null, and Vehicle() and
    // VehicleBody() report null although Spawn() still returns the object.
    newVehicle = bike ? bike->GetComponent<platform::BikeController>() : nullptr;
    if (!newVehicle) return bike;
    if (auto* camera = platform::PlayerVehicles::BikeCamera(engine()))
        camera->SetPlayer(newVehicle);
    return bike;
}

bool BikePracticeManager::IsRespawnToCenterAvailable() const {
    return newVehicle && newVehicle->IsCrashed();
}

void BikePracticeManager::OnUpdate() {
    if (!gameplayScreen || !gameplayScreen->resetButton) return;
    platform::GameObject& button = gameplayScreen->resetButton->gameObject();
    // Before a bike exists nothing counts as crashed, so the button is shown. The comparison below
    // limits SetActive() to real changes.
    const bool shown = !IsRespawnToCenterAvailable();
    if (button.activeSelf() != shown) button.SetActive(shown);
}

platform::GameObject* BikePracticeManager::Vehicle() const {
    return newVehicle ? &newVehicle->gameObject() : nullptr;
}

platform::Rigidbody* BikePracticeManager::VehicleBody() const {
    return newVehicle ? newVehicle->rigidbody() : nullptr;
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(
    Korvane::BikePracticeManager, BikePracticeManager,
    f.Field("vehicles", &Korvane::BikePracticeManager::vehicles),
    f.Field("selectableVehicles", &Korvane::BikePracticeManager::selectableVehicles),
    f.Field("spawnPoint", &Korvane::BikePracticeManager::spawnPoint),
    f.Field("directionArrow", &Korvane::BikePracticeManager::directionArrow),
    f.Field("roadLayer", &Korvane::BikePracticeManager::roadLayer),
    f.Field("hiddenInPractice", &Korvane::BikePracticeManager::hiddenInPractice),
    f.Field("showLoadingScreen", &Korvane::BikePracticeManager::showLoadingScreen),
    f.Field("endlessRoad", &Korvane::BikePracticeManager::endlessRoad));
