#pragma once
// Drives the car or bike of its object along a straight road at full throttle, steering back
// to the road's centre line: x = `centerX` when `useFixedCenter` is set, else the centre of
// the road found by a ray straight down (the hit collider's middle across). Bots and tests
// race with it. It writes the vehicle's inputs at every fixed step; disable it to hand back.
#include "platform/engine/Component.h"
#include "platform/engine/Layers.h"

#include <cstdint>

namespace platform {

class BikeController;
class CarController;

class AutoDriver : public Component {
public:
    bool useFixedCenter = false;
    float centerX = 0;   ///< metres; the centre line when useFixedCenter is set
    float throttle = 1;  ///< 0 to 1
    uint32_t roadLayers = ~Layers::MaskOf(2);  ///< what the downward ray looks for
    float lateralGain = 0.15f;                 ///< steering per metre off the centre line
    float headingGain = 2.0f;                  ///< steering per radian of heading away from +z
    float yawRateGain = 0.3f;                  ///< steering per radian per second of turning

    /// The centre line in use after the last step (x), as found or given.
    float CurrentCenter() const { return center; }

    void OnStart() override;
    void OnFixedUpdate() override;

private:
    float FindCenter();
    float Steering() const;

    CarController* car = nullptr;
    BikeController* bike = nullptr;
    float center = 0;
};

}  // namespace platform
