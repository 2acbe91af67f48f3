#pragma once
// A 2D affine map (rotation, scale, translation) from a widget's local space to screen pixels.
// Applying it: x' = a x + c y + tx, y' = b x + d y + ty.
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector2.h"

#include <cmath>
#include <optional>

namespace platform {

struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Affine2D Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2D Scaling(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    /// Counter-clockwise on a screen whose y axis points up.
    static Affine2D Rotation(float degrees) {
        const float r = degrees * Quaternion::DEG_TO_RAD;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }

    /// Scale, then rotate, then move: what a widget's own transform does.
    static Affine2D TRS(Vector2 t, float degrees, Vector2 s) {
        if (degrees == 0) return {s.x, 0, 0, s.y, t.x, t.y};
        const Affine2D r = Rotation(degrees);
        return {r.a * s.x, r.b * s.x, r.c * s.y, r.d * s.y, t.x, t.y};
    }

    /// (this * o)(p) = this(o(p)).
    constexpr Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr Vector2 Apply(Vector2 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    constexpr float Determinant() const { return a * d - b * c; }

    /// Nothing for a degenerate map (a scale of 0 on an axis).
    std::optional<Affine2D> Inverse() const {
        const float det = Determinant();
        if (std::fabs(det) < 1e-12f) return std::nullopt;
        Affine2D inv{d / det, -b / det, -c / det, a / det, 0, 0};
        inv.tx = -(inv.a * tx + inv.c * ty);
        inv.ty = -(inv.b * tx + inv.d * ty);
        return inv;
    }
};

}  // namespace platform
