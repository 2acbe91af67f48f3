#pragma once
// The 2D layout of a UI object, as the phone's UI computes it: a rectangle placed inside the
// parent's rectangle by anchors (fractions of the parent), a pivot (a fraction of its own
// rectangle), the pivot's offset from the anchors and the size beyond the anchors' span.
//
// It sits beside the engine Transform, which keeps the parts both share: the Transform's
// localScale (x, y) is the widget's scale and its localRotation about the view axis (z) the
// widget's rotation, so a template's "scale" and "rotation" keys and every animation of the
// Transform act on the widget. The Transform's localPosition is not used by the UI; the
// position is anchoredPosition. An object under a canvas without a RectTransform covers its
// parent's rectangle (with its own scale and rotation), so grouping objects need none.
#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"
#include "platform/widgets/UiPlacement.h"

namespace platform {

class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    Vector2 anchorMin{0.5f, 0.5f};  ///< fraction of the parent's rectangle, (0, 0) lower left
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};    ///< fraction of its own rectangle
    Vector2 anchoredPosition;     ///< canvas units, pivot from the anchors' reference point
    Vector2 sizeDelta{100, 100};  ///< canvas units beyond the anchors' span

    Vector2 scale() const;
    void SetScale(Vector2 scale);
    float rotation() const;  ///< degrees about the view axis, counter-clockwise
    void SetRotation(float degrees);
    /// The rotation about the view axis of any Transform rotation, degrees.
    static float ViewAxisDegrees(const Quaternion& rotation);

    /// Its own size and placement inside a parent of `parent` placement.
    Vector2 SizeIn(Vector2 parentSize) const;
    UiPlacement PlaceIn(const UiPlacement& parent) const;
    /// Sets sizeDelta so that the size along `axis` is `size` inside a parent of that size.
    void SetSizeWithCurrentAnchors(Axis axis, float size, Vector2 parentSize);
    bool StretchesAlong(Axis axis) const;

    /// The result of the last layout (UiSystem::Refresh).
    const UiPlacement& placement() const { return placed; }
    const Rect& rect() const { return placed.rect; }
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
