#pragma once
// The device orientation a screen asks for, by name in templates ("LandscapeLeft").
#include <array>
#include <string_view>

namespace platform {

enum class ScreenOrientation {
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    AutoRotation
};

constexpr std::array<std::string_view, 5> SCREEN_ORIENTATION_NAMES{
    "Portrait", "PortraitUpsideDown", "LandscapeLeft", "LandscapeRight", "AutoRotation"};
constexpr const auto& PrefabEnumNames(ScreenOrientation) {
    return SCREEN_ORIENTATION_NAMES;
}

constexpr bool IsPortrait(ScreenOrientation o) {
    return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}

}  // namespace platform
