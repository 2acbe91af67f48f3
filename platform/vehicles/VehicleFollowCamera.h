#pragma once
// The player camera of cars: moves its object smoothly to a point behind and above its
// target and looks at it, late in every frame (after the physics has moved the car). With no
// target it follows the active player vehicle. The last one enabled is the engine's player
// camera (PlayerVehicles::PlayerCamera).
#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"

namespace platform {

class CarController;
class Transform;

class VehicleFollowCamera : public Component {
public:
    Transform* target = nullptr;
    float distance = 7;         ///< metres behind the target
    float height = 2.5f;        ///< metres above it
    float lookAtHeight = 1;     ///< metres above the target's origin the camera aims at
    float positionDamping = 6;  ///< per second: how fast the camera closes on its place
    float rotationDamping = 4;  ///< per second: how fast the view direction turns after it

    void SetTarget(Transform* value);
    void SetTarget(CarController& car);
    /// Puts the camera at its place at once (a new target, a respawn).
    void Snap();

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    Transform* Followed() const;
    Vector3 Place(const Transform& followed) const;

    Vector3 lookDirection = Vector3::Forward();
    bool placed = false;
};

}  // namespace platform
