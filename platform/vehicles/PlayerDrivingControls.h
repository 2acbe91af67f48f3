#pragma once
// Drives the player's own vehicle from the held driving keys and the on-screen hold buttons:
// the active player car (PlayerVehicles), else the bike the bike camera follows. Up or gas
// drives, down or brake brakes (and reverses once stopped), left and right steer, the steering
// easing towards the keys at `steerRate`. It writes nothing while the vehicle is out of the
// player's hands (the car without control or with forced brakes, the bike crashed, held or
// under external control) or while an AutoDriver drives it.
#include "platform/engine/Component.h"

#include <string>

namespace platform {

class BikeController;
class CarController;
class HoldButton;

class PlayerDrivingControls : public Component {
public:
    /// The on-screen buttons, by object path from the scene roots; a missing one is not held.
    std::string leftButton = "GameplayScreen/Content/DriveControls/Left";
    std::string rightButton = "GameplayScreen/Content/DriveControls/Right";
    std::string brakeButton = "GameplayScreen/Content/DriveControls/Brake";
    std::string gasButton = "GameplayScreen/Content/DriveControls/Gas";
    float steerRate = 4;  ///< steering change per second towards what is held

    struct Held {
        bool gas = false;
        bool brake = false;
        bool left = false;
        bool right = false;
    };
    /// What the keys and the buttons hold now.
    Held ReadHeld() const;
    /// The steering written last (-1 left to 1 right).
    float Steering() const { return steer; }

    void OnUpdate() override;

private:
    bool HeldButton(const std::string& path) const;
    float NextSteer(const Held& held, float dt);
    void DriveCar(CarController& car, const Held& held, float dt);
    void RideBike(BikeController& bike, const Held& held, float dt);

    float steer = 0;
};

}  // namespace platform
