/*
 * Steers a car or bike with a proportional controller on position, heading and yaw rate. Each
 * fixed step first refreshes the centre line, then computes the steering from it, then overwrites
 * the vehicle's inputs, so values written elsewhere last only until the next step. The centre is
 * kept between steps and serves as the fallback when the ray finds no usable road. The road is
 * taken to run along z, since only x offsets and the heading from +z count.
 */
#include "platform/vehicles/AutoDriver.h"

#include "platform/engine/Engine.h"
#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/CarController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace platform {
namespace {

constexpr float PROBE_HEIGHT = 2;   ///< metres above the vehicle the road ray starts
constexpr float PROBE_LENGTH = 10;  ///< metres it reaches down

/// The middle across (x) of the collider, in the world.
std::optional<float> MiddleOf(const Collider& collider) {
    const Transform& t = collider.transform();
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider))
        return t.TransformPoint(box->center).x;
    if (auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        if (mesh->triangles.empty()) return std::nullopt;
        // The extremes are taken in world space after transforming every corner, because rotation
        // changes which corners are outermost. Corners reaching from x = -4 to 6 give a middle of
        // 1.
        float low = std::numeric_limits<float>::max();
        float high = std::numeric_limits<float>::lowest();
        for (const Vector3& corner : mesh->triangles) {
            const float x = t.TransformPoint(corner).x;
            low = std::min(low, x);
            high = std::max(high, x);
        }
        return (low + high) * 0.5f;
    }
    return std::nullopt;
}

}  // namespace

void AutoDriver::OnStart() {
    car = GetComponent<CarController>();
    bike = GetComponent<BikeController>();
    // The vehicle's own x is the first guess, so until a road is found it holds the line it
    // started on.
    center = useFixedCenter ? centerX : transform().position().x;
}

float AutoDriver::FindCenter() {
    if (useFixedCenter) return centerX;
    const Vector3 origin = transform().position() + Vector3{0, PROBE_HEIGHT, 0};
    auto hit = Physics::Raycast(engine(), origin, {0, -1, 0}, PROBE_LENGTH, roadLayers);
    // A hit that belongs to a rigidbody is some movable object, not the road, and must not shift
    // the centre line.
    if (hit && hit->collider && !hit->rigidbody)
        if (auto middle = MiddleOf(*hit->collider)) return *middle;
    return center;  // off the road or over a gap: keep aiming where the road was
}

float AutoDriver::Steering() const {
    const Transform& t = transform();
    const Vector3 forward = t.forward();
    const float heading = std::atan2(forward.x, forward.z);  // radians, positive right
    // The bike is used without a check, which holds because OnFixedUpdate returns early when both
    // pointers are null.
    const Rigidbody* body = car ? car->rigidbody() : bike->rigidbody();
    const float yawRate = body && body->IsSimulated() ? body->angularVelocity().y : 0;
    const float offset = t.position().x - center;
    // With the default gains, 2 m to the right while pointing along +z gives -(0.15 * 2) = -0.3, a
    // turn to the left. Once the heading reaches -0.15 radians the two terms cancel, so the
    // vehicle approaches the line at a shrinking angle; the yaw rate term damps the swing.
    const float steer = -(lateralGain * offset + headingGain * heading + yawRateGain * yawRate);
    return std::clamp(steer, -1.0f, 1.0f);
}

void AutoDriver::OnFixedUpdate() {
    KV_PROFILE_SCOPE("AutoDriver::FixedUpdate");
    if (!car && !bike) return;
    center = FindCenter();
    const float steer = Steering();
    const float gas = std::clamp(throttle, 0.0f, 1.0f);
    if (car) {
        car->throttleInput = gas;
        car->brakeInput = 0;
        car->handbrakeInput = false;
        car->steerInput = steer;
    } else if (!bike->IsHeld()) {
        // A held bike is skipped because writing here would undo the zeroed inputs and full brake
        // set by SetHeld.
        bike->accelFwd = gas;
        bike->accelBack = 0;
        bike->brake = false;
        bike->steerAmount = steer;
    }
}

}  // namespace platform

KV_REGISTER_COMPONENT_AS(platform::AutoDriver, AutoDriver,
                         f.Field("useFixedCenter", &platform::AutoDriver::useFixedCenter),
                         f.Field("centerX", &platform::AutoDriver::centerX),
                         f.Field("throttle", &platform::AutoDriver::throttle),
                         f.Field("roadLayers", &platform::AutoDriver::roadLayers),
                         f.Field("lateralGain", &platform::AutoDriver::lateralGain),
                         f.Field("headingGain", &platform::AutoDriver::headingGain),
                         f.Field("yawRateGain", &platform::AutoDriver::yawRateGain));
