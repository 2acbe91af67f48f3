#pragma once
// Where a widget ended up after layout: its rectangle in its own space (canvas units, the
// pivot at the origin) and the map from that space to screen pixels (origin at the lower
// left, y up, as on the phone). Rotation and scale make the screen shape a quad.
#include "platform/widgets/Affine2D.h"
#include "platform/widgets/Rect.h"

#include <algorithm>
#include <array>
#include <optional>

namespace platform {

struct UiPlacement {
    Affine2D toScreen;
    Rect rect;

    Vector2 ScreenCenter() const { return toScreen.Apply(rect.center()); }
    /// Lower-left, upper-left, upper-right, lower-right.
    std::array<Vector2, 4> ScreenCorners() const {
        const Vector2 lo = rect.min(), hi = rect.max();
        return {toScreen.Apply(lo), toScreen.Apply({lo.x, hi.y}), toScreen.Apply(hi),
                toScreen.Apply({hi.x, lo.y})};
    }
    /// The axis-aligned bounds of the screen quad.
    Rect ScreenBounds() const {
        const auto corners = ScreenCorners();
        Vector2 lo = corners[0], hi = corners[0];
        for (const Vector2& p : corners) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    std::optional<Vector2> ScreenToLocal(Vector2 screen) const {
        const auto inverse = toScreen.Inverse();
        if (!inverse) return std::nullopt;
        return inverse->Apply(screen);
    }
    /// A widget scaled to nothing contains no point.
    bool Contains(Vector2 screen) const {
        const auto local = ScreenToLocal(screen);
        return local && rect.Contains(*local);
    }
};

}  // namespace platform
