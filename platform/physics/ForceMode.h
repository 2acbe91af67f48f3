#pragma once
// How Rigidbody::AddForce and AddTorque read their vector.
namespace platform {

enum class ForceMode {
    Force,           ///< newtons (newton-metres), spread over the next step, mass counts
    Acceleration,    ///< metres per second squared over the next step, mass ignored
    Impulse,         ///< newton-seconds, at once, mass counts
    VelocityChange,  ///< metres (radians) per second, at once, mass ignored
};

}  // namespace platform
