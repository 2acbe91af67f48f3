#pragma once
// The finishing shot: when the race ends the race camera glides to a set place beside the
// player's vehicle and keeps looking at it. It sits on the camera object under the vehicle
// follow camera (cars), or on the follow camera itself, and then rides with the car; on a bike
// it re-parents itself under the local bike. It hears the race controller's race end.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Vector3.h"

namespace platform {
class Transform;
}

namespace Korvane {

class RaceFinishCameraAnimation : public platform::Component {
public:
    float moveSpeed = 1;               ///< per second, the share of the way closed each second
    platform::Vector3 finalCameraPos;  ///< metres, relative to the camera's parent
    bool shouldAnimateForFinish = false;

    /// The look-at constraint: active, its one source and the source's weight (0..1).
    bool lookAtActive = false;
    platform::Transform* lookAtSource = nullptr;
    float lookAtWeight = 0;  ///< the source is looked at fully whenever it is above 0

    void AnimateForFinish(bool animate);
    void AnimateForFinishForBike(bool animate);
    /// The race ended: the bike or the car shot by the race's vehicle class.
    void OnRaceEnds();

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    void LookAt(platform::Transform* source);

    platform::SubscriptionId raceEnds = 0;
};

}  // namespace Korvane
