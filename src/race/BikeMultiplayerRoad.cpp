// The bike race scene's per-frame work: stopping the bikes after the end, the live ranking of
// the two bikes, the recentre button, and putting the local bike back on the road.
#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/vehicles/BikeController.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "race/BikeMultiplayer.h"
#include "race/BikeNetworkSync.h"
#include "race/GameplayScreen.h"
#include "race/RankOrder.h"
#include "race/RespawnTimer.h"
#include "track/BlockGenerator.h"

#include <cmath>

namespace Korvane {

void BikeMultiplayer::OnUpdate() {
    KV_PROFILE_SCOPE("BikeMultiplayer::OnUpdate");
    if (shouldStopTheBike) StopTheBike();
    UpdatePlayerRank();
    UpdateResetButton();
}

void BikeMultiplayer::StopTheBike() {
    for (BikeNetworkSync* bike : networkPlayers) {
        platform::BikeController* control = bike ? bike->bikeControl : nullptr;
        if (control) bike->Hold(true);  // brakes full, and the rider's inputs are ignored
    }
}

void BikeMultiplayer::UpdatePlayerRank() {
    networkPlayers.clear();
    for (platform::GameObject* object :
         platform::GameObject::FindGameObjectsWithTag(BlockGenerator::VEHICLE_TAG))
        if (auto* bike = object->GetComponent<BikeNetworkSync>()) networkPlayers.push_back(bike);
    const RankOrder order = RankOrder::Of(networkPlayers, FINITE_TRACK_LENGTH);
    UpdatePlayerRanksWithProgress(order.first.name, order.second.name, order.first.progress,
                                  order.second.progress);
}

void BikeMultiplayer::UpdatePlayerRanksWithProgress(const std::string& rank1PlayerName,
                                                    const std::string& rank2PlayerName,
                                                    float rank1Progress, float rank2Progress) {
    UpdatePlayerRanks(rank1PlayerName, rank2PlayerName);
    if (Rank1ProgressSlider) Rank1ProgressSlider->SetFillAmount(rank1Progress);
    if (Rank2ProgressSlider) Rank2ProgressSlider->SetFillAmount(rank2Progress);
}

void BikeMultiplayer::UpdatePlayerRanks(const std::string& rank1PlayerName,
                                        const std::string& rank2PlayerName) {
    if (Rank1PlayerName) Rank1PlayerName->SetText("1. " + rank1PlayerName);
    if (Rank2PlayerName)
        Rank2PlayerName->SetText(
            "2. " + (rank2PlayerName.empty() ? std::string("Player Name") : rank2PlayerName));
}

bool BikeMultiplayer::IsRespawnToCenterAvailable() const {
    for (const BikeNetworkSync* bike : networkPlayers)
        if (bike && bike->IsMine() && bike->bikeControl && bike->bikeControl->IsCrashed())
            return true;
    return false;
}

void BikeMultiplayer::UpdateResetButton() {
    if (!gameplayScreen || !gameplayScreen->resetButton) return;
    const bool shown =
        !IsRespawnToCenterAvailable() && (!respawnTimer || respawnTimer->maxAttempt > 0);
    platform::GameObject& button = gameplayScreen->resetButton->gameObject();
    if (button.activeSelf() != shown) button.SetActive(shown);
    if (resetDisabled) DisableResetButton();
}

void BikeMultiplayer::RespawnToCenterWithCounter(bool changeCounter) {
    for (BikeNetworkSync* bike : networkPlayers)
        if (bike && bike->IsMine())
            recentre.Place(engine(), bike->transform(), bike->rigid, roadLayer);
    if (!changeCounter) return;
    ++resetCounter;
    if (resetCounter != MAX_COUNTED_RESETS) return;
    resetDisabled = true;
    DisableResetButton();
}

void BikeMultiplayer::DisableResetButton() {
    // The button's own cool-down makes it clickable again when it ends: this stays the last word.
    if (gameplayScreen && gameplayScreen->resetButton)
        gameplayScreen->resetButton->interactable = false;
}

}  // namespace Korvane
