#pragma once
// The settings a bike is built from: a plain record, written in the bike's template as the
// BikeController's "tuning" object. Units are metres, kilograms, newtons, seconds; angles in
// degrees, speeds in km/h.
#include "platform/prefabs/FieldCodec.h"

namespace platform {

struct BikeTuning {
    float mass = 220;            ///< kilograms, bike and rider
    float engineForce = 2000;    ///< newtons at the rear wheel at full throttle
    float brakeForce = 2400;     ///< newtons at full brake (also what reverse input brakes with)
    float reverseForce = 600;    ///< newtons driving backwards once stopped
    float topSpeed = 100;        ///< km/h; the engine fades out over the last tenth
    float reverseTopSpeed = 10;  ///< km/h
    float wheelBase = 1.4f;      ///< metres between the two contact points
    float wheelRadius = 0.32f;   ///< metres
    float suspensionRestLength = 0.35f;  ///< metres from the mount to the wheel centre, unloaded
    float suspensionStiffness = 30;      ///< spring rate per kilogram (1/s²), each wheel
    float suspensionDamping = 5;         ///< per kilogram, each wheel
    float mountHeight = 0.1f;            ///< metres of the mounts above the body's origin
    float maxSteerAngle = 25;            ///< degrees at a standstill
    /// km/h at which the steering angle has halved (it keeps falling as 1 / (1 + v / this)).
    float steerFadeSpeed = 25;
    float yawResponse = 8;          ///< per second: how fast the yaw rate follows the steering
    float grip = 1.2f;              ///< sideways friction over load
    float maxLeanAngle = 45;        ///< degrees the rider leans into a turn at most
    float leanResponse = 6;         ///< per second: how fast the lean follows its target
    float crashLeanAngle = 70;      ///< degrees of lean past which the bike falls
    float offRoadCrashTime = 0.5f;  ///< seconds with neither wheel on the road before a crash
    /// m/s² of lost forward speed (a wall, another vehicle) that counts as a crash.
    float hardHitDeceleration = 40;
    float autoRecoverTime = 3;  ///< seconds a crash lasts before the bike recovers; 0: never
};

template <>
struct FieldCodec<BikeTuning> {
    static Outcome<BikeTuning> Read(const PrefabJson& value, FieldReadContext& context);
};

}  // namespace platform
