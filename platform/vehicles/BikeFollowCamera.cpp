/*
 * Each late update eases the camera toward a point behind and above the followed bike, then turns
 * it to look at the bike and rolls it by part of the lean. The placed flag joins the methods:
 * while it is false the next update jumps straight to the goal, and after that it closes only a
 * share of the gap per frame.
 */
#include "platform/vehicles/BikeFollowCamera.h"

#include "platform/engine/Engine.h"
#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/FollowMath.h"
#include "platform/vehicles/PlayerVehicles.h"

namespace platform {

void BikeFollowCamera::SetPlayer(BikeController* bike) {
    player = bike;
    placed = false;
}

// Runs the update at once instead of waiting for the frame's own; without a live player it returns
// early and placed stays false, so the jump happens later.
void BikeFollowCamera::Snap() {
    placed = false;
    OnLateUpdate();
}

void BikeFollowCamera::OnEnable() {
    PlayerVehicles::SetBikeCamera(engine(), this);
}

void BikeFollowCamera::OnDisable() {
    PlayerVehicles::Forget(engine(), this);
}

void BikeFollowCamera::OnLateUpdate() {
    KV_PROFILE_SCOPE("BikeFollowCamera::LateUpdate");
    if (!player || !GameObject::Exists(&player->gameObject()) || player->IsDestroyed()) return;
    const Transform& bike = player->transform();
    const float dt = engine().time.deltaTime;
    const Vector3 aim = bike.position() + Vector3{0, lookAtHeight, 0};
    Vector3 position = transform().position();
    // A crashed bike still gets one placement if the camera has none yet; after that only the aim
    // and roll change.
    if (!player->IsCrashed() || !placed) {
        const Vector3 wanted = bike.position() + follow::FlatForward(bike.forward()) * -distance +
                               Vector3{0, height, 0};
        position = placed ? Vector3::Lerp(position, wanted, follow::Approach(positionDamping, dt))
                          : wanted;
    }
    // With a lean of 20 degrees and a share of 0.3 the goal is -6; from 0, a 1/60 s frame at
    // damping 8 closes about 12.5 % of it, to -0.75.
    const float wantedRoll = player->IsCrashed() ? 0 : -player->LeanAngle() * leanShare;
    roll = placed ? roll + (wantedRoll - roll) * follow::Approach(positionDamping, dt) : wantedRoll;
    placed = true;
    transform().SetPosition(position);
    // The roll is multiplied on the right, so it turns about the camera's own view axis and leaves
    // the aim unchanged.
    transform().SetRotation(follow::LookRotation(aim - position) *
                            Quaternion::AngleAxis(roll, Vector3::Forward()));
}

}  // namespace platform

KV_REGISTER_COMPONENT_AS(platform::BikeFollowCamera, BikeFollowCamera,
                         f.Field("player", &platform::BikeFollowCamera::player),
                         f.Field("distance", &platform::BikeFollowCamera::distance),
                         f.Field("height", &platform::BikeFollowCamera::height),
                         f.Field("lookAtHeight", &platform::BikeFollowCamera::lookAtHeight),
                         f.Field("positionDamping", &platform::BikeFollowCamera::positionDamping),
                         f.Field("leanShare", &platform::BikeFollowCamera::leanShare));
