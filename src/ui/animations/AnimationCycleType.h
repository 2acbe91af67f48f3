#pragma once
#include <array>
#include <string_view>

namespace UISystem {

/// Whether a widget animation plays once or restarts after each cycle.
enum class AnimationCycleType { Once = 0, Continuous = 1 };

inline constexpr std::array<std::string_view, 2> ANIMATION_CYCLE_TYPE_NAMES{"Once", "Continuous"};
constexpr const auto& PrefabEnumNames(AnimationCycleType) {
    return ANIMATION_CYCLE_TYPE_NAMES;
}

}  // namespace UISystem
