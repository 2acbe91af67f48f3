#pragma once
// A motorbike as a single-track model on the Rigidbody of its object: two wheel rays carry it
// on springs, the rear wheel drives, steering turns it by yaw while a lean controller keeps it
// upright and leans it into the turn. It crashes when it leans past its limit, rides off the
// road (neither wheel on a road layer for a while) or hits something hard; Recover() puts it
// back upright where it last was on the road, which also happens by itself after a while.
// Under external control (a replica of another player's bike) its body is kinematic and its
// pose, inputs and crash state are written from outside; it only reports them.
#include "platform/engine/Component.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Quaternion.h"
#include "platform/vehicles/BikeTuning.h"

#include <cstdint>
#include <memory>

namespace platform {

class Rigidbody;
class Transform;

class BikeController : public Component {
public:
    BikeController();
    ~BikeController() override;

    BikeTuning tuning;
    /// Layers that count as road: the wheels ride only on these.
    uint32_t roadLayers = ~Layers::MaskOf(2);
    Transform* frontWheel = nullptr;  ///< model spun and steered with the front wheel
    Transform* backWheel = nullptr;   ///< model spun with the rear wheel

    float accelFwd = 0;  ///< throttle, 0 to 1
    /// Reverse input: its size (0 to 1, either sign) brakes while rolling forward and backs
    /// the bike up once it has stopped.
    float accelBack = 0;
    float steerAmount = 0;  ///< -1 (left) to 1 (right)
    bool brake = false;     ///< full brakes, whatever the other inputs
    /// The crash state; written by the bike under local control, from outside under external.
    bool crash = false;

    /// Whether the rider's inputs drive the bike.
    bool activeControl = true;
    /// Pose, inputs and crash state come from outside (the body turns kinematic).
    bool externalControl = false;
    void SetExternalControl(bool value);

    /// Held in place (a race before its start, after its end): the inputs are zeroed and the
    /// brakes full until released; the rider's controls and the driver leave them alone.
    void SetHeld(bool value);
    bool IsHeld() const { return held; }

    float Speed() const;         ///< km/h over the ground, never negative
    float ForwardSpeed() const;  ///< km/h along the bike's heading, negative backwards
    float LeanAngle() const;     ///< degrees, positive leaning right
    float SteerAngle() const { return steerAngle; }  ///< degrees of the front wheel
    bool IsCrashed() const { return crash; }
    int WheelsOnRoad() const;

    /// Back on its wheels, upright and at rest, where it last was on the road (where it is,
    /// if it never was); the crash state clears.
    void Recover();

    Rigidbody* rigidbody() const { return body; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFixedUpdate() override;

private:
    class Dynamics;

    void Build();
    void SpinWheels(float dt);

    Rigidbody* body = nullptr;
    std::unique_ptr<Dynamics> dynamics;
    float steerAngle = 0;               ///< degrees
    float frontSpin = 0, backSpin = 0;  ///< degrees the wheel models have turned
    Quaternion frontRest, backRest;
    bool restTaken = false;
    bool held = false;
};

}  // namespace platform
