#pragma once
// Decorative spin about the up axis, driven by the shared tick manager while enabled.
#include "core/CommanTickManager/ITick.h"
#include "platform/engine/Component.h"

namespace Korvane {

class Rotate360 : public platform::Component, public CommanTickManager::ITick {
public:
    float rotationSpeed = 90;  ///< degrees per second

    void OnEnable() override;
    void OnDisable() override;
    void Tick() override;

private:
    bool registered = false;
};

}  // namespace Korvane
