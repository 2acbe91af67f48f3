#pragma once
// A tumbleweed that rolls across, once, to `finalPosition` when the local player's vehicle
// comes within `playerDistance` along z. Driven by the tick manager while enabled.
#include "core/CommanTickManager/ITick.h"
#include "platform/engine/Component.h"
#include "platform/engine/Task.h"
#include "platform/engine/Vector3.h"

namespace platform {
class GameObject;
}

namespace Korvane {

class DynamicTumbleWeed : public platform::Component, public CommanTickManager::ITick {
public:
    float playerDistance = 30;                       ///< world units along z
    float spanTime = 3;                              ///< seconds the roll takes
    platform::Vector3 finalPosition;                 ///< local, where the roll ends
    platform::GameObject* currentVehicle = nullptr;  ///< found at run time
    platform::TaskHandle rotationDescr;              ///< the roll, once started

    bool Started() const { return started; }

    void Tick() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool started = false;
};

}  // namespace Korvane
