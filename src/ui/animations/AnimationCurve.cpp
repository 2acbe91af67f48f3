/*
 * Evaluates easing curves, either from a closed formula on clamped progress or by interpolating
 * between time-sorted keys. The constructor does the sorting, and the binary search in Evaluate
 * depends on it.
 */
#include "ui/animations/AnimationCurve.h"

#include <algorithm>

namespace UISystem {

AnimationCurve::AnimationCurve(std::vector<Key> keys)
    : kind(Preset::Keys), points(std::move(keys)) {
    // The stable sort keeps keys with equal times in their given order, so the last of them
    // supplies the value from that time on.
    std::stable_sort(points.begin(), points.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float t) const {
    if (kind == Preset::Keys) {
        // A curve without keys evaluates to 0.
        if (points.empty()) return 0;
        if (t <= points.front().time) return points.front().value;
        if (t >= points.back().time) return points.back().value;
        // The two end checks above leave t strictly inside the span, so next has a key before it
        // and is not the end. For keys (0,0), (0.5,1), (1,0) and t = 0.75, the result is 1 - 1 *
        // (0.25 / 0.5) = 0.5.
        const auto next = std::upper_bound(points.begin(), points.end(), t,
                                           [](float v, const Key& k) { return v < k.time; });
        const Key& b = *next;
        const Key& a = *(next - 1);
        const float span = b.time - a.time;
        if (span <= 0) return b.value;
        return a.value + (b.value - a.value) * ((t - a.time) / span);
    }
    const float x = std::clamp(t, 0.0f, 1.0f);
    switch (kind) {
        case Preset::Linear:
            return x;
        case Preset::EaseIn:
            return x * x;
        case Preset::EaseOut:
            return 1 - (1 - x) * (1 - x);
        case Preset::EaseInOut:
            return x * x * (3 - 2 * x);
        case Preset::Overshoot: {
            // Ease-out-back with the usual 1.70158 tension: about 10% past 1 near t = 0.6.
            constexpr float C1 = 1.70158f;
            constexpr float C3 = C1 + 1;
            const float u = x - 1;
            return 1 + C3 * u * u * u + C1 * u * u;
        }
        case Preset::Constant:
            return constant;
        case Preset::Keys:
            break;
    }
    return x;
}

// Leaves out untouched when the name is unknown; matching is case-sensitive.
bool AnimationCurve::FromName(std::string_view name, AnimationCurve& out) {
    static constexpr std::pair<std::string_view, Preset> NAMES[] = {
        {"linear", Preset::Linear},       {"easeIn", Preset::EaseIn},
        {"easeOut", Preset::EaseOut},     {"easeInOut", Preset::EaseInOut},
        {"overshoot", Preset::Overshoot},
    };
    for (const auto& [text, preset] : NAMES) {
        if (text == name) {
            out = AnimationCurve(preset);
            return true;
        }
    }
    return false;
}

}  // namespace UISystem
