/*
 * Each late update chooses what to follow, works out the wanted place and aim point, and eases the
 * camera's position and view direction toward them. The placed flag ties the methods together:
 * while it is false, the next update that finds something to follow jumps there instead of easing.
 * SetTarget clears it and leaves the jump to that update, while Snap clears it and updates at
 * once.
 */
#include "platform/vehicles/VehicleFollowCamera.h"

#include "platform/engine/Engine.h"
#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/FollowMath.h"
#include "platform/vehicles/PlayerVehicles.h"

namespace platform {

void VehicleFollowCamera::SetTarget(Transform* value) {
    target = value;
    placed = false;
}

void VehicleFollowCamera::SetTarget(CarController& car) {
    SetTarget(&car.transform());
}

void VehicleFollowCamera::Snap() {
    placed = false;
    // With nothing to follow this returns early and placed stays false, so the jump is still
    // pending for a later update.
    OnLateUpdate();
}

void VehicleFollowCamera::OnEnable() {
    PlayerVehicles::SetPlayerCamera(engine(), this);
}

void VehicleFollowCamera::OnDisable() {
    PlayerVehicles::Forget(engine(), this);
}

Transform* VehicleFollowCamera::Followed() const {
    if (target && GameObject::Exists(&target->gameObject())) return target;
    // Looked up afresh on each call, so a change of the active car takes effect at the next
    // update. placed is not cleared by such a change, so the camera glides to the new car.
    CarController* car = PlayerVehicles::ActivePlayerVehicle(engine());
    return car ? &car->transform() : nullptr;
}

Vector3 VehicleFollowCamera::Place(const Transform& followed) const {
    // If FlatForward yields (0, 0, 1), the default distance and height put the camera for a target
    // at the origin at (0, 2.5, -7).
    const Vector3 back = follow::FlatForward(followed.forward()) * -distance;
    return followed.position() + back + Vector3{0, height, 0};
}

void VehicleFollowCamera::OnLateUpdate() {
    KV_PROFILE_SCOPE("VehicleFollowCamera::LateUpdate");
    Transform* followed = Followed();
    if (!followed) return;
    const float dt = engine().time.deltaTime;
    const Vector3 wanted = Place(*followed);
    const Vector3 aim = followed->position() + Vector3{0, lookAtHeight, 0};
    Vector3 position = transform().position();
    if (!placed) {
        position = wanted;
        lookDirection = aim - position;
        placed = true;
    } else {
        position = Vector3::Lerp(position, wanted, follow::Approach(positionDamping, dt));
        // The aim is taken from the position just eased, not from the wanted one. Both directions
        // are normalized first, because the jump above stores an unnormalized one and the lengths
        // would otherwise skew the blend.
        lookDirection = Vector3::Lerp(lookDirection.Normalized(), (aim - position).Normalized(),
                                      follow::Approach(rotationDamping, dt));
    }
    transform().SetPosition(position);
    transform().SetRotation(follow::LookRotation(lookDirection));
}

}  // namespace platform

KV_REGISTER_COMPONENT_AS(platform::VehicleFollowCamera, VehicleFollowCamera,
                         f.Field("target", &platform::VehicleFollowCamera::target),
                         f.Field("distance", &platform::VehicleFollowCamera::distance),
                         f.Field("height", &platform::VehicleFollowCamera::height),
                         f.Field("lookAtHeight", &platform::VehicleFollowCamera::lookAtHeight),
                         f.Field("positionDamping",
                                 &platform::VehicleFollowCamera::positionDamping),
                         f.Field("rotationDamping",
                                 &platform::VehicleFollowCamera::rotationDamping));
