#pragma once
// A four-wheeled car on a ray-cast vehicle: wheel rays, springs and tyre friction on the
// Rigidbody of its object, driven by throttle, brake, steering and handbrake inputs that are
// read at every fixed step. Its tuning (a CarTuning record from the template) builds it when
// it first steps; the Rigidbody's mass follows the tuning.
#include "platform/engine/Component.h"
#include "platform/engine/Layers.h"
#include "platform/vehicles/CarTuning.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class Rigidbody;
class Transform;

class CarController : public Component {
public:
    CarController();
    ~CarController() override;

    CarTuning tuning;
    /// Layers the wheels ride on.
    uint32_t groundLayers = ~Layers::MaskOf(2);
    /// Models spun and steered with the wheels, in the order of tuning.wheelPositions; null
    /// entries (or a short list) are fine.
    std::vector<Transform*> wheelModels;

    float throttleInput = 0;  ///< -1 (reverse) to 1
    float brakeInput = 0;     ///< 0 to 1
    float steerInput = 0;     ///< -1 (left) to 1 (right)
    bool handbrakeInput = false;

    /// Whether the inputs reach the car; without control it coasts with its inputs ignored.
    bool canControl = true;
    void SetCanControl(bool value) { canControl = value; }
    /// Holds the car still with full brakes whatever the inputs (the end of a race).
    bool forceBrakes = false;

    /// km/h over the ground (in the car's floor plane), never negative.
    float Speed() const;
    /// km/h along the car's forward axis (negative while reversing).
    float ForwardSpeed() const;
    /// Degrees the front wheels are turned now (positive: right).
    float SteerAngle() const { return steerAngle; }
    /// Wheels touching the ground after the last step.
    int WheelsOnGround() const;
    /// Forward axis of the car in the world ("the driving direction").
    Vector3 Direction() const;

    /// Kinematic: the car stops being simulated and stays where its Transform puts it.
    void SetKinematic(bool kinematic);
    bool IsKinematic() const;

    /// Builds the car anew from its tuning at the next step; the engine, brake, steering and
    /// speed values are read at every step anyway, the suspension and wheels only when built.
    void Rebuild();

    Rigidbody* rigidbody() const { return body; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnFixedUpdate() override;
    void OnUpdate() override;

private:
    class Vehicle;

    void Build();
    void Teardown();
    void ApplyInputs(float dt);
    void PlaceWheelModels();

    Rigidbody* body = nullptr;
    std::unique_ptr<Vehicle> vehicle;
    float steerAngle = 0;  ///< degrees
    std::vector<Quaternion> wheelModelRest;
};

}  // namespace platform
