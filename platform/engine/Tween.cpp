#include "platform/engine/Tween.h"

namespace platform {

float Tween::Linear(float t) {
    return t;
}
float Tween::EaseInQuad(float t) {
    return t * t;
}
float Tween::EaseOutQuad(float t) {
    return 1 - (1 - t) * (1 - t);
}
float Tween::EaseInOutQuad(float t) {
    return t * t * (3 - 2 * t);
}

namespace {

/// The classic ball drop: four parabolic arcs of falling height, 0 at t = 0 and 1 at t = 1.
float EaseOutBounce(float t) {
    constexpr float N = 7.5625f;
    constexpr float D = 2.75f;
    if (t < 1 / D) return N * t * t;
    if (t < 2 / D) {
        t -= 1.5f / D;
        return N * t * t + 0.75f;
    }
    if (t < 2.5f / D) {
        t -= 2.25f / D;
        return N * t * t + 0.9375f;
    }
    t -= 2.625f / D;
    return N * t * t + 0.984375f;
}

}  // namespace

float Tween::EaseInOutBounce(float t) {
    if (t < 0.5f) return (1 - EaseOutBounce(1 - 2 * t)) * 0.5f;
    return (1 + EaseOutBounce(2 * t - 1)) * 0.5f;
}

}  // namespace platform
