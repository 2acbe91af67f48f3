// The car race scene's per-frame work: the live ranking of the two cars, stopping the car, and
// putting the local car back on the road.
#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rooms/NetworkObjects.h"
#include "platform/rooms/NetworkView.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/PlayerVehicles.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "race/CarMultiplayer.h"
#include "race/GameplayScreen.h"
#include "race/RaceCar.h"
#include "race/RaceScreenLookup.h"
#include "race/RankOrder.h"
#include "race/RoadRecentre.h"

#include <cmath>

namespace Korvane {

namespace {

constexpr float CAST_HEIGHT = 40;    ///< y the road is searched from
constexpr float CAST_DISTANCE = 50;  ///< units searched downwards
constexpr float STOP_SPEED = 6;      ///< km/h

}  // namespace

void CarMultiplayer::OnUpdate() {
    KV_PROFILE_SCOPE("CarMultiplayer::OnUpdate");
    if (shouldStopTheCar) StopTheCar();
    UpdatePlayerRank();
    if (resetDisabled) DisableResetButton();
}

void CarMultiplayer::UpdatePlayerRank() {
    networkPlayers.clear();
    // The room's networked objects are the scene's cars: no search of the scene's tree.
    if (platform::NetworkObjects* objects = platform::NetworkObjects::Current())
        for (platform::NetworkView* view : objects->Views())
            if (auto* car = view->GetComponent<RaceCar>();
                car && car->gameObject().ActiveInHierarchy())
                networkPlayers.push_back(car);
    const RankOrder order = RankOrder::Of(networkPlayers, FINITE_TRACK_LENGTH);
    UpdatePlayerRanksWithProgress(order.first.name, order.second.name, order.first.progress,
                                  order.second.progress);
}

void CarMultiplayer::UpdatePlayerRanksWithProgress(const std::string& rank1PlayerName,
                                                   const std::string& rank2PlayerName,
                                                   float rank1Progress, float rank2Progress) {
    UpdatePlayerRanks(rank1PlayerName, rank2PlayerName);
    if (Rank1ProgressSlider) Rank1ProgressSlider->SetFillAmount(rank1Progress);
    if (Rank2ProgressSlider) Rank2ProgressSlider->SetFillAmount(rank2Progress);
}

void CarMultiplayer::UpdatePlayerRanks(const std::string& rank1PlayerName,
                                       const std::string& rank2PlayerName) {
    if (Rank1PlayerName) Rank1PlayerName->SetText("1. " + rank1PlayerName);
    if (Rank2PlayerName)
        Rank2PlayerName->SetText(
            "2. " + (rank2PlayerName.empty() ? std::string("Player Name") : rank2PlayerName));
}

void CarMultiplayer::RespawnToCenterWithCounter(bool changeCounter) {
    for (RaceCar* car : networkPlayers)
        if (car && car->IsMine() && car->IsOwnerActive()) PlaceOnRoad(*car);
    if (!changeCounter) return;
    ++resetCounter;
    if (resetCounter != MAX_COUNTED_RESETS) return;
    resetDisabled = true;
    DisableResetButton();
}

void CarMultiplayer::DisableResetButton() {
    // The button's own cool-down makes it clickable again when it ends: this stays the last word.
    auto* gameplay =
        UI::FindScreenOfScene<UI::GameplayScreen>(UISystem::ScreenName::GameplayScreen);
    if (gameplay && gameplay->resetButton) gameplay->resetButton->interactable = false;
}

void CarMultiplayer::PlaceOnRoad(RaceCar& car) {
    RoadRecentre recentre;
    recentre.castHeight = CAST_HEIGHT;
    recentre.castDistance = CAST_DISTANCE;
    recentre.Place(engine(), car.transform(), car.Car() ? car.Car()->rigidbody() : nullptr,
                   roadLayer);
}

void CarMultiplayer::StopTheCar() {
    platform::CarController* car = platform::PlayerVehicles::ActivePlayerVehicle(engine());
    if (!car) return;
    const float speed = car->Speed();
    platform::Log::Info("Stopping the Car : {}", speed);
    if (speed > STOP_SPEED) {
        car->brakeInput = 1;
        return;
    }
    if (car->IsKinematic()) {
        const platform::Vector3 direction = car->Direction();
        platform::Log::Info(" direction : ({}, {}, {})", direction.x, direction.y, direction.z);
        car->SetKinematic(false);
        shouldStopTheCar = false;
    } else {
        car->SetKinematic(true);
        car->throttleInput = 0;
    }
}

}  // namespace Korvane
