// The bike race scene's per-frame work: stopping the bikes after the end, the bikes of the live
// ranking, the recentre button, and putting the local bike back on the road.
#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/vehicles/BikeController.h"
#include "platform/widgets/Button.h"
#include "race/BikeMultiplayer.h"
#include "race/BikeNetworkSync.h"
#include "race/RespawnTimer.h"
#include "track/BlockGenerator.h"

namespace Korvane {

void BikeMultiplayer::OnUpdate() {
    KV_PROFILE_SCOPE("BikeMultiplayer::OnUpdate");
    if (shouldStopTheBike) StopTheBike();
    UpdateRaceFrame();
}

void BikeMultiplayer::StopTheBike() {
    for (BikeNetworkSync* bike : networkPlayers) {
        platform::BikeController* control = bike ? bike->bikeControl : nullptr;
        if (control) bike->Hold(true);  // brakes full, and the rider's inputs are ignored
    }
}

RankOrder BikeMultiplayer::RankVehicles() {
    networkPlayers.clear();
    for (platform::GameObject* object :
         platform::GameObject::FindGameObjectsWithTag(BlockGenerator::VEHICLE_TAG))
        if (auto* bike = object->GetComponent<BikeNetworkSync>()) networkPlayers.push_back(bike);
    return RankOrder::Of(networkPlayers, FINITE_TRACK_LENGTH);
}

bool BikeMultiplayer::IsRespawnToCenterAvailable() const {
    for (const BikeNetworkSync* bike : networkPlayers)
        if (bike && bike->IsMine() && bike->bikeControl && bike->bikeControl->IsCrashed())
            return true;
    return false;
}

void BikeMultiplayer::ShowResetButton(platform::Button& reset) {
    const bool shown =
        !IsRespawnToCenterAvailable() && (!respawnTimer || respawnTimer->maxAttempt > 0);
    platform::GameObject& button = reset.gameObject();
    if (button.activeSelf() != shown) button.SetActive(shown);
}

void BikeMultiplayer::PlaceLocalOnRoad() {
    for (BikeNetworkSync* bike : networkPlayers)
        if (bike && bike->IsMine())
            recentre.Place(engine(), bike->transform(), bike->rigid, roadLayer);
}

}  // namespace Korvane
