#pragma once
// Slides the element's content by its anchored position.
#include "platform/engine/Vector2.h"
#include "ui/animations/UIAnimation.h"

namespace UISystem {

class UISlide : public UIAnimation {
public:
    platform::Vector2 initPos;
    platform::Vector2 finalPos;

    void OnAnimationEnded() override;
    void OnAnimationRunning(float percentage) override;
};

}  // namespace UISystem
