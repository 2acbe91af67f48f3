/*
 * Turns the object by speed times frame time on each update, so the default of 1 gives one degree
 * per second.
 */
#include "ui/rotators/RotateObj.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/prefabs/ComponentRegistry.h"

namespace Korvane {

void RotateObj::OnUpdate() {
    transform().Rotate(platform::Vector3::Forward() * (speed * platform::Time::DeltaTime()));
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::RotateObj, RotateObj,
                         f.Field("_Speed", &Korvane::RotateObj::speed));
