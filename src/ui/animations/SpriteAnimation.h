#pragma once
// Flip-book: one picture of the list per frame, in a loop.
#include "platform/widgets/Image.h"
#include "ui/animations/Animatable.h"

#include <string>
#include <vector>

namespace UISystem {

class SpriteAnimation : public Animatable {
public:
    std::vector<std::string> sprites;  ///< picture paths in play order
    platform::Image* image = nullptr;
    int i = 0;  ///< index of the picture shown last

    void OnCreate() override;
    void OnAnimationRunning(float percentage) override;
};

}  // namespace UISystem
