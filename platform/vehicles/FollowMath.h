#pragma once
// The small pieces of vector maths the follow cameras share.
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

#include <algorithm>
#include <cmath>

namespace platform::follow {

/// The share of the way to close in one frame of `dt` seconds when `rate` per second is the
/// speed of an exponential approach; independent of the frame rate.
inline float Approach(float rate, float dt) {
    return rate <= 0 ? 1.0f : 1.0f - std::exp(-rate * std::max(0.0f, dt));
}

/// The rotation whose forward is `direction` and whose up is as close to world up as it can be.
inline Quaternion LookRotation(Vector3 direction) {
    const Vector3 f = direction.Normalized();
    if (f.SqrMagnitude() < 1e-8f) return Quaternion::Identity();
    const float yaw = std::atan2(f.x, f.z);
    const float pitch = -std::asin(std::clamp(f.y, -1.0f, 1.0f));
    return Quaternion::Euler(pitch / Quaternion::DEG_TO_RAD, yaw / Quaternion::DEG_TO_RAD, 0);
}

/// The object's forward on the ground plane, or +z when it points straight up or down.
inline Vector3 FlatForward(Vector3 forward) {
    forward.y = 0;
    const Vector3 flat = forward.Normalized();
    return flat.SqrMagnitude() > 0.5f ? flat : Vector3::Forward();
}

}  // namespace platform::follow
