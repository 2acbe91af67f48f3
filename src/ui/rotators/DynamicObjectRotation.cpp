/*
 * Records the object's local rotation at start and leaves the turning to a tween from 0 to 360
 * degrees, so the class has no update method of its own.
 */
#include "ui/rotators/DynamicObjectRotation.h"

#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"
#include "platform/prefabs/ComponentRegistry.h"

namespace Korvane {

void DynamicObjectRotation::OnStart() {
    startRotation = transform().localRotation;
    tween = platform::Tween::To<float>(*this, 0, 360, TURN_SECONDS,
                                       [this](const float& degrees) {
                                           // Applied to the stored start rotation, not the current
                                           // one, so steps do not add up and 360 degrees meets the
                                           // start pose.
                                           transform().localRotation =
                                               startRotation * platform::Quaternion::AngleAxis(
                                                                   degrees, rotationAxis);
                                       },
                                       {.loops = 0});
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::DynamicObjectRotation, DynamicObjectRotation,
                         f.Field("rotationAxis", &Korvane::DynamicObjectRotation::rotationAxis));
