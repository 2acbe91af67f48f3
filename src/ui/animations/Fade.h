/*
 * Declares an animation that writes the alpha of the image on its own object.
 */
#pragma once
// Fades one widget's image.
#include "platform/widgets/Image.h"
#include "ui/animations/Animatable.h"

namespace UISystem {

class Fade : public Animatable {
public:
    float fromAlpha = 0;
    float toAlpha = 1;
    // Applied when the animation ends or is stopped, independently of toAlpha.
    float finalAlpha = 1;
    platform::Image* image = nullptr;

    void OnCreate() override;
    void OnAnimationStarted() override;
    void OnAnimationEnded() override;
    void OnAnimationRunning(float percentage) override;
};

}  // namespace UISystem
