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

}  // namespace platform
