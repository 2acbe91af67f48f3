#pragma once
// One pose of a KeyFrameAnimation and the curve of the leg that leaves it.
#include "platform/engine/Vector3.h"
#include "ui/animations/AnimationCurve.h"

namespace UISystem {

struct KeyFrame {
    platform::Vector3 Position;
    platform::Vector3 Scale{1, 1, 1};
    float Rotation = 0;  ///< degrees about the view axis
    float time = 0.4f;   ///< seconds
    AnimationCurve curve;
};

}  // namespace UISystem
