#include "ui/rotators/Rotate.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/prefabs/ComponentRegistry.h"

#include <cmath>

namespace Korvane {

void Rotate::OnStart() {
    startAngles = transform().localEulerAngles();
    angle = 0;
}

void Rotate::OnUpdate() {
    // Kept within one turn so precision does not drain away over a long session.
    angle = std::fmod(angle + platform::Time::DeltaTime() * DEGREES_PER_SECOND, 360.0f);
    transform().SetLocalEulerAngles({startAngles.x, startAngles.y + angle, startAngles.z});
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::Rotate, Rotate);
