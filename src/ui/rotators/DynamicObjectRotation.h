#pragma once
// Decorative endless turn: one full turn about `rotationAxis` every two seconds, by a tween.
#include "platform/engine/Component.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Task.h"
#include "platform/engine/Vector3.h"

namespace Korvane {

class DynamicObjectRotation : public platform::Component {
public:
    static constexpr float TURN_SECONDS = 2;

    platform::Vector3 rotationAxis = platform::Vector3::Forward();  ///< local axis

    void OnStart() override;

private:
    platform::Quaternion startRotation;
    platform::TaskHandle tween;
};

}  // namespace Korvane
