/*
 * Holds a colour as four floats and does arithmetic on all four channels, alpha included. The
 * operators do not clamp, so results may leave [0, 1]; Lerp relies on this for its signed
 * difference.
 */
#pragma once
// An RGBA colour with float channels in [0, 1].
#include <algorithm>

namespace platform {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float cr, float cg, float cb, float ca = 1) : r(cr), g(cg), b(cb), a(ca) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }

    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }

    // A t outside [0, 1] is clamped, so 1.5 acts as 1. Black to White at 0.25 gives 0.25 in r, g
    // and b, while alpha stays 1.
    static Color Lerp(Color from, Color to, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return from + (to - from) * t;
    }
};

}  // namespace platform
