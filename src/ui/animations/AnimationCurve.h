#pragma once
// An easing curve over 0..1: a preset, or piecewise-linear keys (time, value) sorted by time.
// Values outside 0..1 are allowed (overshoot); the animations lerp unclamped.
#include <string_view>
#include <utility>
#include <vector>

namespace UISystem {

class AnimationCurve {
public:
    enum class Preset { Linear = 0, EaseIn, EaseOut, EaseInOut, Overshoot, Constant, Keys };

    struct Key {
        float time = 0;
        float value = 0;
    };

    AnimationCurve() = default;
    explicit AnimationCurve(Preset preset, float constantValue = 1)
        : kind(preset), constant(constantValue) {}
    explicit AnimationCurve(std::vector<Key> keys);

    static AnimationCurve Linear() { return AnimationCurve(Preset::Linear); }
    static AnimationCurve EaseIn() { return AnimationCurve(Preset::EaseIn); }
    static AnimationCurve EaseOut() { return AnimationCurve(Preset::EaseOut); }
    static AnimationCurve EaseInOut() { return AnimationCurve(Preset::EaseInOut); }
    /// Passes 1 and settles back (ease-out-back).
    static AnimationCurve Overshoot() { return AnimationCurve(Preset::Overshoot); }
    static AnimationCurve Constant(float value) { return AnimationCurve(Preset::Constant, value); }

    /// The curve at t; presets clamp t to 0..1, keys hold their end values outside their span.
    float Evaluate(float t) const;
    float operator()(float t) const { return Evaluate(t); }

    Preset preset() const { return kind; }
    const std::vector<Key>& keys() const { return points; }

    /// Preset names as templates write them: "linear", "easeIn", "easeOut", "easeInOut",
    /// "overshoot"; false for an unknown name.
    static bool FromName(std::string_view name, AnimationCurve& out);

private:
    Preset kind = Preset::Linear;
    float constant = 1;
    std::vector<Key> points;
};

}  // namespace UISystem
