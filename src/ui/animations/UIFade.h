#pragma once
// Fades the element's content through its interaction group.
#include "platform/widgets/CanvasGroup.h"
#include "ui/animations/UIAnimation.h"

namespace UISystem {

class UIFade : public UIAnimation {
public:
    float initialAlpha = 0;
    float targetAlpha = 1;
    platform::CanvasGroup* canvasGroup = nullptr;  ///< the content's; bound on first use

    void OnAnimationEnded() override;
    void OnAnimationRunning(float percentage) override;
};

}  // namespace UISystem
