#pragma once
// Decorative spin about the vertical axis at 100 degrees per second of frame time.
#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"

namespace Korvane {

class Rotate : public platform::Component {
public:
    static constexpr float DEGREES_PER_SECOND = 100;

    void OnStart() override;
    void OnUpdate() override;

private:
    platform::Vector3 startAngles;  ///< degrees, local Euler angles at start
    float angle = 0;                ///< degrees added about the vertical axis
};

}  // namespace Korvane
