#pragma once
// Moves one widget along a closed path of points, one leg per duration.
#include "platform/engine/Vector2.h"
#include "ui/animations/Animatable.h"

#include <vector>

namespace UISystem {

class Traverse : public Animatable {
public:
    std::vector<platform::Vector2> traversePoint;
    int currentTargetIndex = 1;
    int lastTargetIndex = 0;
    float currentTime = 0;  ///< seconds into the current leg

    /// Authoring helper: appends the widget's current position as a point.
    void Record();
    void OnAnimationStarted() override;
    void OnAnimationEnded() override;
    void OnAnimationRunning(float percentage) override;
};

}  // namespace UISystem
