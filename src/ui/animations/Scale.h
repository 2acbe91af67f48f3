/*
 * Holds the scales of a widget animation: running blends between the first two, and the third is
 * what the widget is left with.
 */
#pragma once
// Scales one widget.
#include "platform/engine/Vector3.h"
#include "ui/animations/Animatable.h"

namespace UISystem {

class Scale : public Animatable {
public:
    platform::Vector3 fromScale{0, 0, 0};
    platform::Vector3 toScale{1, 1, 1};
    platform::Vector3 finalScale{1, 1, 1};

    void OnAnimationStarted() override;
    void OnAnimationEnded() override;
    void OnAnimationRunning(float percentage) override;
};

}  // namespace UISystem
