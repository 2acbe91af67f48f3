/*
 * Narrows a finished draw list to what the masks let through. A finder built for one pass records
 * the screen rectangle of each masked object, then answers for a graphic by climbing its parents
 * and intersecting the rectangles it meets. Answers are remembered per object, so siblings share
 * the climb. The placements must be up to date, as rectangles and items are compared in screen
 * space.
 */
#include "platform/widgets/UiClipping.h"

#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/RectMask2D.h"
#include "platform/widgets/UiLayout.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace platform {
namespace {

// A canvas that overrides sorting cuts its subtree off from the masks above it; masks on the
// canvas object or below it still count for what they contain.
bool StartsAfresh(const GameObject& object) {
    const auto* canvas = object.GetComponent<Canvas>();
    return canvas && canvas->overrideSorting && !canvas->IsDestroyed();
}

/// The clip each object imposes on what lies below it, remembered for the pass.
class ClipFinder {
public:
    explicit ClipFinder(const std::vector<const RectMask2D*>& masks) {
        for (const RectMask2D* mask : masks) {
            const auto placement = UiLayout::PlacementOf(mask->gameObject());
            if (!placement) continue;
            const Rect bounds = placement->ScreenBounds();
            auto [it, fresh] = maskRects.emplace(&mask->gameObject(), bounds);
            // Several masks on one object narrow each other instead of the last one winning.
            if (!fresh) it->second = UiClipping::Intersect(it->second, bounds);
        }
    }

    /// For a graphic on `object`: the masks above it, not its own.
    std::optional<Rect> ClipOf(const GameObject& object) {
        if (StartsAfresh(object)) return std::nullopt;
        return Below(Parent(object));
    }

private:
    static const GameObject* Parent(const GameObject& object) {
        const Transform* up = object.transform().parent();
        return up ? &up->gameObject() : nullptr;
    }

    // No value means unclipped, which differs from an empty rectangle, where nothing shows.
    std::optional<Rect> Below(const GameObject* object) {
        if (!object) return std::nullopt;
        if (auto it = memo.find(object); it != memo.end()) return it->second;
        std::optional<Rect> clip = StartsAfresh(*object) ? std::nullopt : Below(Parent(*object));
        if (auto own = maskRects.find(object); own != maskRects.end())
            clip = clip ? UiClipping::Intersect(*clip, own->second) : own->second;
        memo.emplace(object, clip);
        return clip;
    }

    std::unordered_map<const GameObject*, Rect> maskRects;
    std::unordered_map<const GameObject*, std::optional<Rect>> memo;
};

}  // namespace

// For {0, 0, 100, 100} and {60, 80, 100, 100} the corners are (60, 80) and (100, 100), giving {60,
// 80, 40, 20}. Disjoint input would give negative sizes, hence the max with 0.
Rect UiClipping::Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Rectangles that only share an edge have a common width or height of 0 and do not overlap.
bool UiClipping::Overlaps(const Rect& bounds, const Rect& clip) {
    const Rect common = Intersect(bounds, clip);
    return common.width > 0 && common.height > 0;
}

void UiClipping::Apply(const std::vector<const RectMask2D*>& masks, UiDrawList& list) {
    if (masks.empty()) return;
    KV_PROFILE_SCOPE("UiClipping::Apply");
    ClipFinder finder(masks);
    for (UiCanvasBatch& batch : list.batches) {
        std::erase_if(batch.items, [&](UiDrawItem& item) {
            const auto clip = finder.ClipOf(item.graphic->gameObject());
            if (!clip) return false;
            item.clipped = true;
            item.clip = *clip;
            return !Overlaps(item.placement.ScreenBounds(), *clip);
        });
    }
}

}  // namespace platform
