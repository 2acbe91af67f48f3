#pragma once
#include <array>
#include <string_view>

namespace UISystem {

/// Which side of an element's lifecycle an animation plays on.
enum class UIAnimationType { Show = 0, Hide = 1 };

inline constexpr std::array<std::string_view, 2> UI_ANIMATION_TYPE_NAMES{"Show", "Hide"};
constexpr const auto& PrefabEnumNames(UIAnimationType) {
    return UI_ANIMATION_TYPE_NAMES;
}

}  // namespace UISystem
