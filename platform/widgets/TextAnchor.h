#pragma once
// Where text sits in its rectangle, and where a layout group puts its children.
#include <array>
#include <string_view>

namespace platform {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

constexpr std::array<std::string_view, 9> TEXT_ANCHOR_NAMES{
    "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
constexpr const auto& PrefabEnumNames(TextAnchor) {
    return TEXT_ANCHOR_NAMES;
}

/// 0 left, 0.5 centre, 1 right.
constexpr float HorizontalFraction(TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) % 3) / 2;
}
/// 0 upper, 0.5 middle, 1 lower (measured downwards from the top).
constexpr float VerticalFraction(TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) / 3) / 2;
}

}  // namespace platform
