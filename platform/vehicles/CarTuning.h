#pragma once
// The settings a car is built from: a plain record, written in the car's template as the
// CarController's "tuning" object ({"mass": 800, "engineForce": 4500, ...}). Units are
// metres (one road unit), kilograms, newtons, seconds; angles in degrees, speeds in km/h.
#include "platform/engine/Vector3.h"
#include "platform/prefabs/FieldCodec.h"

#include <vector>

namespace platform {

struct CarTuning {
    float mass = 800;             ///< kilograms
    float engineForce = 4500;     ///< newtons per driven (rear) wheel at full throttle
    float brakeForce = 1600;      ///< newtons per wheel at full brake
    float handbrakeForce = 4000;  ///< newtons per rear wheel
    float maxSteerAngle = 30;     ///< degrees of the front wheels at full lock
    float steeringSpeed = 90;     ///< degrees per second the front wheels turn toward the input
    /// Steering at top speed as a share of maxSteerAngle (full lock is lethal at 100 km/h).
    float highSpeedSteerFactor = 0.25f;
    float suspensionStiffness = 30;     ///< spring rate per kilogram of car (1/s²)
    float suspensionDamping = 4;        ///< damping while the spring extends, per kilogram
    float suspensionCompression = 3;    ///< damping while it compresses, per kilogram
    float suspensionRestLength = 0.4f;  ///< metres of the unloaded spring
    float maxSuspensionTravel = 0.3f;   ///< metres the wheel may move from rest
    float wheelRadius = 0.35f;          ///< metres
    /// Suspension mount points in the car's own space: front left, front right, rear left,
    /// rear right. The first two steer, the last two drive.
    std::vector<Vector3> wheelPositions{
        {-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
    float frictionSlip = 2.5f;   ///< tyre grip: peak friction over load
    float rollInfluence = 0.1f;  ///< 0: side forces at the centre of mass (no roll), 1: at the road
    float topSpeed = 100;        ///< km/h; the engine fades out over the last tenth
    float reverseTopSpeed = 25;  ///< km/h
    /// Centre of mass in the car's own space; low keeps it on its wheels in a turn.
    Vector3 centerOfMass{0, -0.35f, 0};
};

template <>
struct FieldCodec<CarTuning> {
    static Outcome<CarTuning> Read(const PrefabJson& value, FieldReadContext& context);
};

}  // namespace platform
