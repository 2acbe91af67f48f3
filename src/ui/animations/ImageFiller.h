#pragma once
// Fills one widget's image along the curve (progress bars, timers).
#include "platform/widgets/Image.h"
#include "ui/animations/Animatable.h"

namespace UISystem {

class ImageFiller : public Animatable {
public:
    platform::Image* image = nullptr;

    void OnCreate() override;
    void OnAnimationRunning(float percentage) override;
};

}  // namespace UISystem
