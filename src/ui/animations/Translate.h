#pragma once
// Moves one widget by its anchored position.
#include "platform/engine/Vector2.h"
#include "ui/animations/Animatable.h"

namespace UISystem {

class Translate : public Animatable {
public:
    platform::Vector2 fromPosition;
    platform::Vector2 toPosition;
    platform::Vector2 finalPosition;

    void OnAnimationStarted() override;
    void OnAnimationEnded() override;
    void OnAnimationRunning(float percentage) override;
};

}  // namespace UISystem
