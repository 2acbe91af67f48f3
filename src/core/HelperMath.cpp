// The arithmetic of Helper: interpolation, ranges, distinct random numbers, points and angles.
#include "core/Helper.h"

#include "platform/engine/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_set>

namespace Korvane {
namespace {

using platform::Vector2;
using platform::Vector3;

// Provides interpolation, range checks, distinct random numbers and angle arithmetic. Map clamps
// its result, while UMap, built from UInverseLerp and ULerp, runs on past the ends. Angles go in
// and out in degrees, with the trigonometry done in double and narrowed to float at the end. Only
// GenerateRandom touches shared state: both its draws and its final shuffle advance rng, so they
// affect later random choices.
constexpr double DEGREES_PER_RADIAN = 180.0 / std::numbers::pi;

float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

// Degrees in [0, 360); a value that rounds up to 360 in float becomes 0.
float Wrap360(double degrees) {
    // fmod keeps the sign of its first argument, so -90 stays -90 here and becomes 270 in the next
    // step.
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0) wrapped += 360.0;
    const auto result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

}  // namespace

float Helper::Map(float a1, float a2, float b1, float b2, float v) {
    // Reversed input ranges work too: mapping 2.5 from [10, 0] to [0, 100] gives t = 0.75 and a
    // result of 75.
    const float t = a1 == a2 ? 0.0f : Clamp01((v - a1) / (a2 - a1));
    return b1 + (b2 - b1) * t;
}

float Helper::ULerp(float a, float b, float t) {
    // t isn't clamped, so values outside [0, 1] extrapolate: from 10 to 20 with t = 1.5 gives 25.
    return b * t + (1 - t) * a;
}

float Helper::UInverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : (v - a) / (b - a);
}

float Helper::UMap(float a1, float a2, float b1, float b2, float v) {
    // Mapping 15 from [0, 10] to [0, 100] gives 150 here and 100 in Map.
    return ULerp(b1, b2, UInverseLerp(a1, a2, v));
}

float Helper::Damp(float source, float target, float smoothing, float dt) {
    // smoothing is the share of the distance left after one unit of dt. With 0.25, a step of 0.5
    // leaves half, and two such steps leave 0.25, the same as one full step.
    const float t = Clamp01(1 - std::pow(smoothing, dt));
    return source + (target - source) * t;
}

Vector3 Helper::Damp(Vector3 source, Vector3 target, float smoothing, float dt) {
    return Vector3::Lerp(source, target, 1 - std::pow(smoothing, dt));
}

bool Helper::IsBetween(float value, float min, float max) {
    return value >= min && value <= max;
}

bool Helper::IsXBetween(Vector3 point, float min, float max) {
    return IsBetween(point.x, min, max);
}

bool Helper::IsZBetween(Vector3 point, float min, float max) {
    return IsBetween(point.z, min, max);
}

platform::Outcome<std::vector<int>> Helper::GenerateRandom(int count, int min, int max) {
    // 64-bit: the width of [INT_MIN, INT_MAX) does not fit an int.
    const std::int64_t low = min;
    const std::int64_t high = max;
    const std::int64_t available = high - low;
    // An empty range fails even for a count of 0; with a valid range, a count of 0 succeeds with
    // an empty list.
    if (count < 0 || low >= high || count > available)
        return platform::Outcome<std::vector<int>>::Failure(fmt::format(
            "Range {} to {} ({} values), or count {} is illegal", min, max, available, count));
    // Floyd's selection: one draw per wanted value, whatever the width of the range.
    std::unordered_set<std::int64_t> chosen;
    std::vector<int> result;
    result.reserve(static_cast<size_t>(count));
    // For 2 values from [0, 4), top is 2, then 3. If the first draw gives 2 and the second gives 2
    // again, the second value becomes 3.
    for (std::int64_t top = high - count; top < high; ++top) {
        std::uniform_int_distribution<std::int64_t> pick(low, top);
        std::int64_t value = pick(rng);
        // On a duplicate, top itself is certain to be free, because earlier rounds could only
        // choose values below it.
        if (!chosen.insert(value).second) {
            value = top;
            chosen.insert(top);
        }
        result.push_back(static_cast<int>(value));
    }
    // Floyd's order favours the high values late; the caller gets a random order.
    Shuffle(result);
    return platform::Outcome<std::vector<int>>::Success(std::move(result));
}

Vector2 Helper::DirToPoint(Vector2 v, float degrees) {
    const double radians = degrees / DEGREES_PER_RADIAN;
    const auto c = static_cast<float>(std::cos(radians));
    const auto s = static_cast<float>(std::sin(radians));
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

std::optional<std::vector<Vector3>> Helper::GeneratePointsBetween(Vector3 from, Vector3 to, int n) {
    if (n <= 0) {
        platform::Log::Error("chunkAmount Distance must be > 0 instead of {}", n);
        return std::nullopt;
    }
    std::vector<Vector3> points;
    points.reserve(static_cast<size_t>(n));
    // The half step puts each point in the middle of its section: from 0 to 4 with n = 2 gives 1
    // and 3, never the end points.
    for (int i = 0; i < n; ++i)
        points.push_back(Vector3::LerpUnclamped(
            from, to, (static_cast<float>(i) + 0.5f) / static_cast<float>(n)));
    return points;
}

Vector2 Helper::ToVec2(Vector3 v) {
    return {v.x, v.y};
}

Vector3 Helper::ToVec3(Vector2 v) {
    return {v.x, v.y, 0};
}

Vector3 Helper::WithY(Vector3 v, float y) {
    return {v.x, y, v.z};
}

float Helper::GetAngleWithXAxis(Vector2 a, Vector2 b) {
    const Vector2 d = b - a;
    // atan2 yields -180 to 180, so straight down comes out as -90 and is wrapped to 270.
    return Wrap360(std::atan2(static_cast<double>(d.y), static_cast<double>(d.x)) *
                   DEGREES_PER_RADIAN);
}

float Helper::GetAngle(Vector3 p1, Vector3 mid, Vector3 p2) {
    const Vector3 a = p1 - mid;
    const Vector3 b = p2 - mid;
    // Widening before the multiplication keeps the product of two large squared lengths from
    // overflowing a float.
    const double lengths = std::sqrt(static_cast<double>(a.SqrMagnitude()) * b.SqrMagnitude());
    if (lengths < 1e-15) return 0;
    // Rounding can push the ratio slightly past 1, where acos would return NaN.
    const double cosine = std::clamp(Vector3::Dot(a, b) / lengths, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine) * DEGREES_PER_RADIAN);
}

float Helper::LerpAngleUnclamped(float a, float b, float t) {
    // From 350 to 10 the remainder is -340, which becomes 20, so t = 0.5 gives 360. The result
    // isn't wrapped back into [0, 360).
    double delta = std::fmod(static_cast<double>(b) - a, 360.0);
    if (delta < 0) delta += 360.0;
    if (delta > 180.0) delta -= 360.0;
    return static_cast<float>(a + t * delta);
}

}  // namespace Korvane
