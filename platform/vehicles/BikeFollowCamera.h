#pragma once
// The follow camera of bikes: closer and lower than the car camera, it tilts a little with
// the rider's lean and stays where it is while its bike is crashed, so the fall is seen from
// behind. Moves in the late update; the last one enabled is PlayerVehicles::BikeCamera.
#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"

namespace platform {

class BikeController;

class BikeFollowCamera : public Component {
public:
    BikeController* player = nullptr;  ///< the bike followed
    float distance = 4.5f;             ///< metres behind the bike
    float height = 1.8f;               ///< metres above it
    float lookAtHeight = 0.8f;         ///< metres above the bike's origin the camera aims at
    float positionDamping = 8;         ///< per second
    float leanShare = 0.3f;            ///< share of the bike's lean the camera rolls with

    void SetPlayer(BikeController* bike);
    void Snap();

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    bool placed = false;
    float roll = 0;  ///< degrees
};

}  // namespace platform
