#pragma once
// A roadside tree that falls over, once, when the local player's vehicle comes within
// `playerDistance` along z. Driven by the tick manager while enabled.
#include "core/CommanTickManager/ITick.h"
#include "platform/engine/Component.h"
#include "platform/engine/Task.h"

namespace platform {
class GameObject;
}

namespace Korvane {

class DynamicTree : public platform::Component, public CommanTickManager::ITick {
public:
    float playerDistance = 20;                       ///< world units along z
    float spanTime = 1.5f;                           ///< seconds the fall takes
    float finalRotation = 90;                        ///< degrees about z, local, once fallen
    platform::GameObject* currentVehicle = nullptr;  ///< found at run time
    platform::TaskHandle rotationDescr;              ///< the fall, once started

    /// Whether the fall has been started since the tree was enabled.
    bool Started() const { return started; }

    void Tick() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool started = false;
};

}  // namespace Korvane
