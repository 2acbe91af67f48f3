/*
 * Turns held keys and on-screen buttons into the inputs of one vehicle per frame. OnUpdate picks
 * the vehicle and checks that the player may drive it, ReadHeld gathers what is held, and DriveCar
 * or RideBike writes the result to the controller. Both get their steering from NextSteer, which
 * keeps its value in steer between frames, so a frame without control resets it to 0.
 */
#include "platform/vehicles/PlayerDrivingControls.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/vehicles/AutoDriver.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/BikeFollowCamera.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/PlayerVehicles.h"
#include "platform/widgets/HoldButton.h"
#include "platform/widgets/UiDriver.h"
#include "platform/widgets/UiInput.h"
#include "platform/widgets/UiSystem.h"

#include <algorithm>

namespace platform {
namespace {

constexpr float REVERSE_BELOW = 1;  ///< km/h forward under which "brake" backs up instead

// A disabled or inactive AutoDriver does not count, so switching it off hands the vehicle back to
// the player.
bool AutoDriven(const Component& vehicle) {
    const auto* driver = vehicle.gameObject().GetComponent<AutoDriver>();
    return driver && driver->IsActiveAndEnabled();
}

}  // namespace

// An empty path, no UiSystem, no object at the path or no HoldButton on it all read as not held.
bool PlayerDrivingControls::HeldButton(const std::string& path) const {
    UiSystem* ui = UiSystem::Of(engine());
    if (!ui || path.empty()) return false;
    auto found = UiDriver(*ui).Find(path);
    if (!found) return false;
    const auto* button = found.Value()->GetComponent<HoldButton>();
    return button && button->IsHeld();
}

PlayerDrivingControls::Held PlayerDrivingControls::ReadHeld() const {
    Held held;
    if (UiSystem* ui = UiSystem::Of(engine())) {
        const UiInput& input = ui->input();
        held = {input.IsKeyHeld(UiKey::Up), input.IsKeyHeld(UiKey::Down),
                input.IsKeyHeld(UiKey::Left), input.IsKeyHeld(UiKey::Right)};
    }
    // Key and button are alternatives; a key already held skips the button's path lookup.
    held.gas = held.gas || HeldButton(gasButton);
    held.brake = held.brake || HeldButton(brakeButton);
    held.left = held.left || HeldButton(leftButton);
    held.right = held.right || HeldButton(rightButton);
    return held;
}

// Left and right together cancel to a target of 0. With steerRate 4 and dt 0.02 the step is 0.08,
// so centre to full lock takes about 0.25 s. A rate of 0 or less gives a step of 2, the whole span
// from -1 to 1, so steering jumps at once.
float PlayerDrivingControls::NextSteer(const Held& held, float dt) {
    const float target = (held.right ? 1.0f : 0.0f) - (held.left ? 1.0f : 0.0f);
    const float step = steerRate > 0 ? steerRate * dt : 2.0f;
    steer = std::clamp(target, steer - step, steer + step);
    return steer;
}

void PlayerDrivingControls::DriveCar(CarController& car, const Held& held, float dt) {
    // Gas wins over brake. At 30 km/h brake alone gives brakeInput 1; at 0.5 km/h it gives
    // throttle -1 and no brake, and negative speeds keep it reversing.
    const bool reverse = held.brake && !held.gas && car.ForwardSpeed() < REVERSE_BELOW;
    car.throttleInput = held.gas ? 1.0f : (reverse ? -1.0f : 0.0f);
    car.brakeInput = held.brake && !reverse && !held.gas ? 1.0f : 0.0f;
    car.steerInput = NextSteer(held, dt);
}

void PlayerDrivingControls::RideBike(BikeController& bike, const Held& held, float dt) {
    bike.accelFwd = held.gas ? 1.0f : 0.0f;
    bike.accelBack = held.brake && !held.gas ? 1.0f : 0.0f;
    bike.brake = false;
    bike.steerAmount = NextSteer(held, dt);
}

void PlayerDrivingControls::OnUpdate() {
    const float dt = engine().time.deltaTime;
    if (CarController* car = PlayerVehicles::ActivePlayerVehicle(engine())) {
        if (car->canControl && !car->forceBrakes && !AutoDriven(*car))
            DriveCar(*car, ReadHeld(), dt);
        else
            steer = 0;
        // A car that is present but not drivable still ends the update, so the bike is reached
        // only when there is no active car.
        return;
    }
    const BikeFollowCamera* camera = PlayerVehicles::BikeCamera(engine());
    BikeController* bike = camera ? camera->player : nullptr;
    if (bike && bike->activeControl && !bike->externalControl && !bike->crash && !bike->IsHeld() &&
        !AutoDriven(*bike))
        RideBike(*bike, ReadHeld(), dt);
    else
        steer = 0;
}

}  // namespace platform

KV_REGISTER_COMPONENT_AS(platform::PlayerDrivingControls, PlayerDrivingControls,
                         f.Field("leftButton", &platform::PlayerDrivingControls::leftButton),
                         f.Field("rightButton", &platform::PlayerDrivingControls::rightButton),
                         f.Field("brakeButton", &platform::PlayerDrivingControls::brakeButton),
                         f.Field("gasButton", &platform::PlayerDrivingControls::gasButton),
                         f.Field("steerRate", &platform::PlayerDrivingControls::steerRate));
