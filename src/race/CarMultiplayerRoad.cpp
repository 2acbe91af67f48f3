// The car race scene's per-frame work: stopping the car, the cars of the live ranking, and
// putting the local car back on the road.
#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/rooms/NetworkObjects.h"
#include "platform/rooms/NetworkView.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/PlayerVehicles.h"
#include "race/CarMultiplayer.h"
#include "race/RaceCar.h"
#include "race/RoadRecentre.h"

namespace Korvane {

namespace {

constexpr float CAST_HEIGHT = 40;    ///< y the road is searched from
constexpr float CAST_DISTANCE = 50;  ///< units searched downwards
constexpr float STOP_SPEED = 6;      ///< km/h

}  // namespace

void CarMultiplayer::OnUpdate() {
    KV_PROFILE_SCOPE("CarMultiplayer::OnUpdate");
    if (shouldStopTheCar) StopTheCar();
    UpdateRaceFrame();
}

RankOrder CarMultiplayer::RankVehicles() {
    networkPlayers.clear();
    // The room's networked objects are the scene's cars: no search of the scene's tree.
    if (platform::NetworkObjects* objects = platform::NetworkObjects::Current())
        for (platform::NetworkView* view : objects->Views())
            if (auto* car = view->GetComponent<RaceCar>();
                car && car->gameObject().ActiveInHierarchy())
                networkPlayers.push_back(car);
    return RankOrder::Of(networkPlayers, FINITE_TRACK_LENGTH);
}

void CarMultiplayer::PlaceLocalOnRoad() {
    for (RaceCar* car : networkPlayers)
        if (car && car->IsMine() && car->IsOwnerActive()) PlaceOnRoad(*car);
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
