#pragma once
// Moves its object forward along its own forward axis at a steady speed (a camera that glides
// over the road, for the scene's backdrop).
#include "platform/engine/Component.h"

namespace Korvane {

class CameraController : public platform::Component {
public:
    float speed = 0;  ///< units per second

    void OnUpdate() override;
};

}  // namespace Korvane
