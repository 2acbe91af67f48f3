#pragma once
// A drawing surface for the UI objects below it. Its enabled flag is its visibility: a
// disabled canvas draws nothing and takes no pointer (nor do the canvases nested in it).
// Canvases are drawn by sorting order, higher on top; equal orders in hierarchy order.
//
// A root canvas (no canvas above it) covers the screen. Its scaler makes a layout written
// for `referenceResolution` fit the screen: one canvas unit is scaleFactor pixels. A nested
// canvas is placed like any widget, takes its root's scale, and draws within its parent's
// order unless it overrides the sorting.
#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"
#include "platform/widgets/UiPlacement.h"

#include <array>
#include <string_view>

namespace platform {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
constexpr std::array<std::string_view, 2> CANVAS_SCALE_MODE_NAMES{"ConstantPixelSize",
                                                                  "ScaleWithScreenSize"};
constexpr const auto& PrefabEnumNames(CanvasScaleMode) {
    return CANVAS_SCALE_MODE_NAMES;
}

class Canvas : public Component {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;  ///< nested canvases: use sortingOrder instead of the parent's
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{720, 1280};  ///< pixels the layout is written for
    /// 0 fits the reference width, 1 the height; between them a blend of the two (in log scale).
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;  ///< pixels per unit with ConstantPixelSize

    /// The nearest canvas above this one, or null for a root canvas.
    Canvas* parentCanvas() const;
    Canvas* rootCanvas();
    bool isRootCanvas() const { return parentCanvas() == nullptr; }
    /// Pixels per canvas unit on a screen of that size (root canvases; a nested one: its root's).
    float ScaleFactorFor(Vector2 screenPixels) const;
    /// The order its batch is drawn in.
    int EffectiveSortingOrder() const;
    /// Enabled, active in the hierarchy, and every canvas above it enabled.
    bool IsDrawn() const;
    /// The canvas nearest above (or on) the object.
    static Canvas* Of(const GameObject& object);

    /// Its object's rectangle after the last layout.
    const UiPlacement& placement() const { return placed; }
    bool IsLaidOut() const { return laidOut; }
    void SetPlacement(const UiPlacement& placement) {
        placed = placement;
        laidOut = true;
    }

private:
    UiPlacement placed;
    bool laidOut = false;
};

}  // namespace platform
