/*
 * Builds, combines and applies rotations stored as four floats. Products read right to left: in a
 * * b, b acts first. Rotating vectors and Inverse rely on unit length, which the constructor does
 * not enforce, so raw components may need Normalized first.
 */
#pragma once
// A unit quaternion for rotations; Euler angles are degrees, applied z, then x, then y.
#include "platform/engine/Vector3.h"

#include <cmath>

namespace platform {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float qx, float qy, float qz, float qw) : x(qx), y(qy), z(qz), w(qw) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        const Vector3 n = axis.Normalized();
        // Quaternions store the half angle: 90 degrees about (0, 1, 0) gives y = sin 45 = 0.707
        // and w = 0.707.
        const float half = degrees * DEG_TO_RAD * 0.5f;
        const float s = std::sin(half);
        return {n.x * s, n.y * s, n.z * s, std::cos(half)};
    }
    static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
        return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) *
               AngleAxis(zDeg, Vector3::Forward());
    }
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

    /// Degrees in [0, 360) per axis, the inverse of Euler().
    Vector3 EulerAngles() const {
        const float sinX = 2 * (w * x - y * z);
        float ex;
        // Rounding can push the sine slightly past 1, where asin would return NaN, so the angle is
        // pinned to plus or minus 90 degrees.
        if (std::fabs(sinX) >= 1) {
            ex = std::copysign(PI / 2, sinX);
        } else {
            ex = std::asin(sinX);
        }
        const float ey = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y));
        const float ez = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z));
        return {Wrap360(ex / DEG_TO_RAD), Wrap360(ey / DEG_TO_RAD), Wrap360(ez / DEG_TO_RAD)};
    }

    constexpr Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Gives q * v * inverse(q) for a unit q with two cross products. A quarter turn about z on (1,
    // 0, 0): t = (0, 1.414, 0), t * w = (0, 1, 0), the last cross is (-1, 0, 0), and the sum is
    // (0, 1, 0).
    constexpr Vector3 operator*(Vector3 v) const {
        const Vector3 u{x, y, z};
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    constexpr bool operator==(const Quaternion&) const = default;

    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const {
        const float m = std::sqrt(x * x + y * y + z * z + w * w);
        // A length near zero has no direction to keep and would divide by almost nothing.
        return m > 1e-9f ? Quaternion{x / m, y / m, z / m, w / m} : Identity();
    }
    static float Angle(Quaternion a, Quaternion b) {
        // q and -q are the same rotation, so the sign of the dot product is dropped.
        const float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
        return dot >= 1 ? 0 : 2 * std::acos(dot) / DEG_TO_RAD;
    }

    static constexpr float PI = 3.14159265358979f;
    static constexpr float DEG_TO_RAD = PI / 180.0f;

private:
    static float Wrap360(float deg) {
        float d = std::fmod(deg, 360.0f);
        // fmod keeps the sign, so -90 becomes 270.
        if (d < 0) d += 360.0f;
        // Rounding noise just below a full turn reads as 0, not 359.9999.
        if (d >= 359.9995f) d = 0;
        return d;
    }
};

}  // namespace platform
