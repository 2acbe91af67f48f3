#pragma once
// Scrolls one widget's picture inside its rectangle at a steady speed.
#include "platform/engine/Vector2.h"
#include "platform/widgets/Image.h"
#include "ui/animations/Animatable.h"

namespace UISystem {

class ImageScroller : public Animatable {
public:
    platform::Image* image = nullptr;
    platform::Vector2 scroll;           ///< the offset now, picture sizes
    platform::Vector2 speed{0.01f, 0};  ///< picture sizes per second of fixed step

    void OnCreate() override;
    void OnAnimationRunning(float percentage) override;
};

}  // namespace UISystem
