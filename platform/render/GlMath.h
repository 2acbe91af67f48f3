#pragma once
// The 4x4 matrices the GL renderer feeds its shaders: column-major, as GL reads them. The
// scene's convention is the phone engine's: a camera looks down its +z with +y up and +x to
// the right, so the view matrix flips z into GL's looking-down-minus-z space.
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

#include <array>
#include <cmath>

namespace platform {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
    const float* data() const { return m.data(); }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                float sum = 0;
                for (int k = 0; k < 4; ++k)
                    sum += at(row, k) * o.at(k, col);
                r.at(row, col) = sum;
            }
        return r;
    }

    static Mat4 Translation(Vector3 t) {
        Mat4 r;
        r.at(0, 3) = t.x;
        r.at(1, 3) = t.y;
        r.at(2, 3) = t.z;
        return r;
    }
    static Mat4 Scaling(Vector3 s) {
        Mat4 r;
        r.at(0, 0) = s.x;
        r.at(1, 1) = s.y;
        r.at(2, 2) = s.z;
        return r;
    }
    static Mat4 Rotation(const Quaternion& q) {
        const Vector3 x = q * Vector3{1, 0, 0};
        const Vector3 y = q * Vector3{0, 1, 0};
        const Vector3 z = q * Vector3{0, 0, 1};
        Mat4 r;
        r.at(0, 0) = x.x, r.at(1, 0) = x.y, r.at(2, 0) = x.z;
        r.at(0, 1) = y.x, r.at(1, 1) = y.y, r.at(2, 1) = y.z;
        r.at(0, 2) = z.x, r.at(1, 2) = z.y, r.at(2, 2) = z.z;
        return r;
    }
    /// From a camera at `eye` turned by `rotation` into GL eye space (looking down -z).
    static Mat4 View(Vector3 eye, const Quaternion& rotation) {
        const Vector3 x = rotation * Vector3{1, 0, 0};
        const Vector3 y = rotation * Vector3{0, 1, 0};
        const Vector3 z = rotation * Vector3{0, 0, 1};
        Mat4 r;
        const Vector3 rows[3] = {x, y, z * -1.0f};
        for (int i = 0; i < 3; ++i) {
            r.at(i, 0) = rows[i].x;
            r.at(i, 1) = rows[i].y;
            r.at(i, 2) = rows[i].z;
            r.at(i, 3) = -Vector3::Dot(rows[i], eye);
        }
        return r;
    }
    /// `fovY` in degrees.
    static Mat4 Perspective(float fovY, float aspect, float nearZ, float farZ) {
        const float f = 1.0f / std::tan(fovY * Quaternion::DEG_TO_RAD * 0.5f);
        Mat4 r;
        r.m.fill(0);
        r.at(0, 0) = f / aspect;
        r.at(1, 1) = f;
        r.at(2, 2) = (farZ + nearZ) / (nearZ - farZ);
        r.at(2, 3) = 2 * farZ * nearZ / (nearZ - farZ);
        r.at(3, 2) = -1;
        return r;
    }
    /// A parallel view `halfHeight` metres up and down from its axis.
    static Mat4 Orthographic(float halfHeight, float aspect, float nearZ, float farZ) {
        Mat4 r;
        r.at(0, 0) = 1.0f / (halfHeight * aspect);
        r.at(1, 1) = 1.0f / halfHeight;
        r.at(2, 2) = -2.0f / (farZ - nearZ);
        r.at(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
        return r;
    }
};

}  // namespace platform
