/*
 * Shows a warning arrow while its vehicle faces against the road, working the heading out from the
 * component's own transform on each update.
 */
#include "race/DirectionArrow.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Transform.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/vehicles/FollowMath.h"

namespace Korvane {

void DirectionArrow::OnCreate() {
    if (!childObj && transform().childCount() > 0)
        childObj = &transform().GetChild(0)->gameObject();
}

void DirectionArrow::OnUpdate() {
    // Resetting the world rotation first makes the local yaw the inverse of the parent's heading.
    // A vehicle at 180 degrees gives 180 and shows the arrow; one at 90 gives 270, outside the
    // open range 100 to 260, and hides it.
    transform().SetRotation(platform::Quaternion::Identity());
    if (!childObj) return;
    const float yaw = transform().localEulerAngles().y;
    const bool backwards = yaw > BACKWARDS_FROM && yaw < BACKWARDS_TO;
    if (childObj->activeSelf() != backwards) childObj->SetActive(backwards);
    if (!backwards) return;
    if (const platform::Camera* camera = platform::Camera::Main()) {
        platform::Transform& arrow = childObj->transform();
        arrow.SetRotation(
            platform::follow::LookRotation(camera->transform().position() - arrow.position()));
    }
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::DirectionArrow, DirectionArrow,
                         f.Field("childObj", &Korvane::DirectionArrow::childObj));
