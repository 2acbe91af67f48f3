#pragma once
// The layout pass: for every canvas of the engine's scenes (the active scene, then the objects
// that survive loads), fits and places each RectTransform from its parent's rectangle,
// arranges the layout groups' children, and lists what is drawn. Inactive subtrees and the
// contents of disabled canvases are skipped (their placements stay as last laid out, and are
// brought up to date by the first layout after they are shown again).
#include "platform/engine/Vector2.h"
#include "platform/widgets/UiDrawList.h"
#include "platform/widgets/UiPlacement.h"

#include <optional>

namespace platform {

class Engine;
class GameObject;

class UiLayout {
public:
    static void Run(Engine& engine, Vector2 screenPixels, UiDrawList& out);
    /// From the last run: the object's RectTransform (or canvas) placement, or for a plain
    /// object its parent's with its own scale and rotation; nothing outside any canvas.
    static std::optional<UiPlacement> PlacementOf(const GameObject& object);
    /// Where a screen point lies in the object's rectangle, as fractions of its width and
    /// height from its lower left corner (not clamped); nothing when it has no area.
    static std::optional<Vector2> FractionOf(const GameObject& object, Vector2 screenPoint);
};

}  // namespace platform
