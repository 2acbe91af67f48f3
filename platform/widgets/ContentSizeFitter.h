#pragma once
// Sizes its object to its preferred size on the chosen axes before the object is laid out:
// a row list grows with its rows (its layout group's preferred size).
#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"

#include <array>
#include <string_view>

namespace platform {

class RectTransform;

enum class FitMode { Unconstrained, PreferredSize };
constexpr std::array<std::string_view, 2> FIT_MODE_NAMES{"Unconstrained", "PreferredSize"};
constexpr const auto& PrefabEnumNames(FitMode) {
    return FIT_MODE_NAMES;
}

class ContentSizeFitter : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    /// Sets the size of `rect` (its own object's) inside a parent of that size.
    void Fit(RectTransform& rect, Vector2 parentSize) const;
};

}  // namespace platform
