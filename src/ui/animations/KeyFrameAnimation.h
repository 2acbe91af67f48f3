#pragma once
// Moves, scales and turns one widget through a looped list of key frames.
#include "ui/animations/Animatable.h"
#include "ui/animations/KeyFrame.h"

#include <vector>

namespace UISystem {

class KeyFrameAnimation : public Animatable {
public:
    std::vector<KeyFrame> keyFrames;
    int currentTargetIndex = 1;
    int lastTargetIndex = 0;
    float currentTime = 0;      ///< seconds into the current leg
    float currentDuration = 0;  ///< seconds of a leg
    int index = 0;              ///< the key frame RecordOnIndex overwrites

    /// Authoring helpers: append, or overwrite at `index`, the widget's current pose.
    void Record();
    void RecordOnIndex();
    void OnAnimationStarted() override;
    void OnAnimationEnded() override;
    void OnAnimationRunning(float percentage) override;

private:
    void Apply(const KeyFrame& frame);
    KeyFrame Capture() const;
};

}  // namespace UISystem
