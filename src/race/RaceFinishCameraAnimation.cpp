/*
 * Swings the camera to a finish view when GameManager::OnRaceEnds is raised. The vehicle type
 * selects the bike or the car method, which finds the vehicle, stops a follow camera on this
 * object, parents the camera to the vehicle where needed and stores what to look at. OnLateUpdate
 * then acts on that stored state every frame, easing the position and turning towards the vehicle.
 */
#include "race/RaceFinishCameraAnimation.h"

#include "core/GameEnums.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Transform.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/BikeFollowCamera.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/FollowMath.h"
#include "platform/vehicles/PlayerVehicles.h"
#include "platform/vehicles/VehicleFollowCamera.h"
#include "race/GameManager.h"

#include <algorithm>

namespace Korvane {

void RaceFinishCameraAnimation::OnEnable() {
    // Dropping the former subscription first leaves a single one if this runs twice without
    // OnDisable in between.
    GameManager::OnRaceEnds.Unsubscribe(raceEnds);
    raceEnds = GameManager::OnRaceEnds.Subscribe([this] { OnRaceEnds(); });
}

void RaceFinishCameraAnimation::OnDisable() {
    GameManager::OnRaceEnds.Unsubscribe(raceEnds);
    raceEnds = 0;
}

void RaceFinishCameraAnimation::OnRaceEnds() {
    if (GameEnums::vehicleType == VehicleType::Bike)
        AnimateForFinishForBike(true);
    else
        AnimateForFinish(true);
}

void RaceFinishCameraAnimation::AnimateForFinish(bool animate) {
    shouldAnimateForFinish = animate;
    // The player car of the follow camera above this object, else the engine's player car.
    platform::Transform* car = nullptr;
    if (platform::Transform* parent = transform().parent())
        if (auto* follow = parent->gameObject().GetComponent<platform::VehicleFollowCamera>())
            car = follow->target;
    auto* ownFollow = gameObject().GetComponent<platform::VehicleFollowCamera>();
    // This object's own follow camera is asked second, between the parent's and the engine's
    // player car.
    if (!car && ownFollow) car = ownFollow->target;
    if (!car)
        if (platform::CarController* active =
                platform::PlayerVehicles::ActivePlayerVehicle(engine()))
            car = &active->transform();
    // A camera that is its own follow camera would be pulled back behind the car every frame:
    // it rides with the car instead, as the bike's camera does.
    if (ownFollow && car) {
        ownFollow->SetEnabled(false);
        transform().SetParent(car, true);
    }
    LookAt(car);
}

void RaceFinishCameraAnimation::AnimateForFinishForBike(bool animate) {
    shouldAnimateForFinish = animate;
    auto* follow = gameObject().GetComponent<platform::BikeFollowCamera>();
    // Falls back to the engine's bike camera when this object has no follow camera or its camera
    // has no player.
    platform::BikeController* bike = follow ? follow->player : nullptr;
    if (!bike) {
        const platform::BikeFollowCamera* camera = platform::PlayerVehicles::BikeCamera(engine());
        bike = camera ? camera->player : nullptr;
    }
    if (!bike) return;
    // finalCameraPos is applied as a local position, so under this parent it is an offset from the
    // bike and moves along with it.
    transform().SetParent(&bike->transform(), true);
    if (follow) follow->SetEnabled(false);
    LookAt(&bike->transform());
}

// A null source switches the look-at off, and the camera then keeps its rotation.
void RaceFinishCameraAnimation::LookAt(platform::Transform* source) {
    lookAtSource = source;
    lookAtWeight = source ? 1.0f : 0.0f;
    lookAtActive = source != nullptr;
}

void RaceFinishCameraAnimation::OnLateUpdate() {
    if (shouldAnimateForFinish) {
        // The step is a share of the distance left, so the camera slows as it nears the goal: 0.02
        // s at speed 5 covers a tenth of it. The clamp stops a long frame from overshooting: 0.5 s
        // would give 2.5 and lands on the goal instead.
        const float t = std::clamp(engine().time.deltaTime * moveSpeed, 0.0f, 1.0f);
        transform().localPosition =
            platform::Vector3::Lerp(transform().localPosition, finalCameraPos, t);
    }
    // Follows the move, so the direction is taken from this frame's camera position. The weight
    // only switches the turn on or off; it does not blend it.
    if (lookAtActive && lookAtSource && lookAtWeight > 0) {
        transform().SetRotation(
            platform::follow::LookRotation(lookAtSource->position() - transform().position()));
    }
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::RaceFinishCameraAnimation, RaceFinishCameraAnimation,
                         f.Field("moveSpeed", &Korvane::RaceFinishCameraAnimation::moveSpeed),
                         f.Field("finalCameraPos",
                                 &Korvane::RaceFinishCameraAnimation::finalCameraPos));
