#pragma once
// Scales the element's content in x and y.
#include "platform/engine/Vector3.h"
#include "ui/animations/UIAnimation.h"

namespace UISystem {

class UIScale : public UIAnimation {
public:
    platform::Vector3 initScale{0, 0, 0};
    platform::Vector3 finalScale{1, 1, 1};

    void OnAnimationEnded() override;
    void OnAnimationRunning(float percentage) override;
};

}  // namespace UISystem
