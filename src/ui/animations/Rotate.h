#pragma once
// Turns one widget about the view axis.
#include "ui/animations/Animatable.h"

namespace UISystem {

class Rotate : public Animatable {
public:
    float targetRotation = 360;  ///< degrees reached at the end of the curve
    float finalRotation = 0;     ///< degrees, at start and end

    void OnAnimationStarted() override;
    void OnAnimationEnded() override;
    void OnAnimationRunning(float percentage) override;
};

}  // namespace UISystem
