#pragma once
// The wrong-way arrow on a vehicle: it always points down the road (world +z), and its arrow
// (the first child) shows, turned to the player's camera, only while the vehicle faces
// backwards.
#include "platform/engine/Component.h"

namespace platform {
class GameObject;
}

namespace Korvane {

class DirectionArrow : public platform::Component {
public:
    static constexpr float BACKWARDS_FROM = 100;  ///< degrees of yaw against the vehicle
    static constexpr float BACKWARDS_TO = 260;

    platform::GameObject* childObj = nullptr;  ///< the arrow the player sees

    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace Korvane
