#pragma once
// Decorative spin about the forward axis (in a UI: the view axis).
#include "platform/engine/Component.h"

namespace Korvane {

class RotateObj : public platform::Component {
public:
    float speed = 1;  ///< degrees per second; templates call it "_Speed"

    void OnUpdate() override;
};

}  // namespace Korvane
