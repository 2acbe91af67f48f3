#pragma once
// The clipping pass of the draw list: gives each item the clip of the RectMask2Ds above its
// graphic (their screen rectangles intersected) and leaves out the items that lie entirely
// outside theirs. Run after the layout, by UiSystem::Refresh.
#include "platform/widgets/UiDrawList.h"

#include <vector>

namespace platform {

class RectMask2D;

class UiClipping {
public:
    static void Apply(const std::vector<const RectMask2D*>& masks, UiDrawList& list);
    /// Where both rectangles overlap; an empty rectangle (width or height 0) when they do not.
    static Rect Intersect(const Rect& a, const Rect& b);
    /// Whether a quad with these screen bounds shows anything inside the clip.
    static bool Overlaps(const Rect& bounds, const Rect& clip);
};

}  // namespace platform
