/*
 * Scales each frame's step by the frame time, so the pace does not depend on the frame rate: speed
 * 3 over 0.02 s moves 0.06 units.
 */
#include "race/CameraController.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/prefabs/ComponentRegistry.h"

namespace Korvane {

void CameraController::OnUpdate() {
    platform::Transform& own = transform();
    own.SetPosition(own.position() + own.forward() * (speed * platform::Time::DeltaTime()));
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::CameraController, CameraController,
                         f.Field("speed", &Korvane::CameraController::speed));
