#pragma once
// Turns the element's content about the view axis.
#include "ui/animations/UIAnimation.h"

namespace UISystem {

class UIRotate : public UIAnimation {
public:
    float finalRotation = 0;  ///< degrees

    void OnAnimationEnded() override;
    void OnAnimationRunning(float percentage) override;
};

}  // namespace UISystem
