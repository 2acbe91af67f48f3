/*
 * Measures and places the children of a layout group. PreferredSize and Arrange both start from
 * the filtered list of Children and take sizes along the main axis from ChildSize, so measuring
 * and placing agree there. PreferredSizeOf goes back into PreferredSize for a nested group, so a
 * tree of groups is measured from the inside out. Arrange writes only to the children's
 * RectTransforms and leaves their new rectangles to the next layout.
 */
#include "platform/widgets/LayoutGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/widgets/LayoutElement.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/UiKinds.h"

#include <algorithm>

namespace platform {
namespace {

using Axis = RectTransform::Axis;

float Along(Vector2 v, Axis axis) {
    return axis == Axis::Horizontal ? v.x : v.y;
}

Axis Other(Axis axis) {
    return axis == Axis::Horizontal ? Axis::Vertical : Axis::Horizontal;
}

// The first enabled, undestroyed component of kind T, or null; a disabled LayoutElement or group
// therefore counts as absent.
template <typename T>
const T* Live(const GameObject& object) {
    for (const auto& c : object.components())
        if (auto* t = UiKinds::As<T>(c.get()); t && t->enabled() && !t->IsDestroyed()) return t;
    return nullptr;
}

RectTransform* RectOf(const GameObject& object) {
    for (const auto& c : object.components())
        if (auto* r = UiKinds::As<RectTransform>(c.get()); r && !r->IsDestroyed()) return r;
    return nullptr;
}

/// The size it has now: its sizeDelta, or across stretched anchors its last laid-out size.
float CurrentSize(const RectTransform& rect, Axis axis) {
    // With stretched anchors sizeDelta is only the difference from the anchors' span, so it cannot
    // serve as a size.
    if (rect.StretchesAlong(axis)) return Along(rect.rect().size(), axis);
    return Along(rect.sizeDelta, axis);
}

}  // namespace

float LayoutGroup::PreferredSizeOf(const GameObject& object, Axis axis) {
    if (const auto* element = Live<LayoutElement>(object)) {
        const float preferred =
            axis == Axis::Horizontal ? element->preferredWidth : element->preferredHeight;
        // Zero is a valid preferred size; only a negative one falls through to the group, the
        // label or the current size.
        if (preferred >= 0) return preferred;
    }
    if (const auto* group = Live<LayoutGroup>(object)) return group->PreferredSize(axis);
    const RectTransform* rect = RectOf(object);
    if (!rect) return 0;
    // A label is as tall as its lines at the width it has.
    if (const auto* text = dynamic_cast<const Text*>(Live<Graphic>(object));
        text && axis == Axis::Vertical)
        return text->PreferredHeight(CurrentSize(*rect, Axis::Horizontal));
    return CurrentSize(*rect, axis);
}

std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    const Transform& own = transform();
    for (size_t i = 0; i < own.childCount(); ++i) {
        GameObject& child = own.GetChild(i)->gameObject();
        // Inactive children take neither room nor spacing.
        if (!child.activeSelf() || child.IsDestroyed()) continue;
        RectTransform* rect = RectOf(child);
        if (!rect) continue;
        if (const auto* element = Live<LayoutElement>(child); element && element->ignoreLayout)
            continue;
        out.push_back(rect);
    }
    return out;
}

float LayoutGroup::ChildSize(const RectTransform& child, Axis axis) const {
    // Across the main axis the preferred size is used even when the group does not control that
    // axis; along it, an uncontrolled child keeps its current size.
    return Controls(axis) || axis != MainAxis() ? PreferredSizeOf(child.gameObject(), axis)
                                                : CurrentSize(child, axis);
}

float LayoutGroup::PreferredSize(Axis axis) const {
    const std::vector<RectTransform*> children = Children();
    const float pad = axis == Axis::Horizontal ? padding.horizontal() : padding.vertical();
    float size = 0;
    if (axis == MainAxis()) {
        for (const RectTransform* child : children)
            size += ChildSize(*child, axis);
        // Spacing lies between neighbours only; the test also keeps size() - 1 from wrapping round
        // when there are no children.
        if (!children.empty()) size += spacing * static_cast<float>(children.size() - 1);
    } else {
        for (const RectTransform* child : children)
            size = std::max(size, ChildSize(*child, axis));
    }
    return size + pad;
}

void LayoutGroup::Arrange(const Rect& own) const {
    const std::vector<RectTransform*> children = Children();
    const Axis main = MainAxis();
    const Axis cross = Other(main);
    const bool vertical = main == Axis::Vertical;
    const Vector2 inner{own.width - padding.horizontal(), own.height - padding.vertical()};
    // A width the group gives comes first: a label's height depends on it.
    if (vertical && Controls(cross)) {
        for (RectTransform* child : children) {
            // Collapsing the anchors makes CurrentSize read the new sizeDelta.x instead of the
            // width of the last layout, so a label measures its lines at the right width.
            child->anchorMin.x = child->anchorMax.x = 0;
            child->sizeDelta.x = inner.x;
        }
    }
    // Offsets from the upper-left corner, x to the right and y downwards.
    std::vector<float> sizes;
    // All main sizes are taken before the placing loop changes any anchors, since the start
    // depends on their total.
    float total = 0;
    for (const RectTransform* child : children) {
        sizes.push_back(ChildSize(*child, main));
        total += sizes.back();
    }
    if (!children.empty()) total += spacing * static_cast<float>(children.size() - 1);
    // The alignment fraction shares out the free room: with top padding 10, inner height 200,
    // total 90 and fraction 0.5, the block starts at 10 + 110 * 0.5 = 65. If the children need
    // more than the inner size, the room is negative and the block sticks out.
    const float mainStart =
        (vertical ? padding.top : padding.left) +
        (Along(inner, main) - total) *
            (vertical ? VerticalFraction(childAlignment) : HorizontalFraction(childAlignment));
    float at = mainStart;
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform& child = *children[i];
        // Must be read before the anchors are overwritten below, as a stretched child would then
        // report its sizeDelta.
        const float across = Controls(cross) ? Along(inner, cross) : CurrentSize(child, cross);
        const float crossStart =
            (vertical ? padding.left : padding.top) +
            (Along(inner, cross) - across) *
                (vertical ? HorizontalFraction(childAlignment) : VerticalFraction(childAlignment));
        const float w = vertical ? across : sizes[i];
        const float h = vertical ? sizes[i] : across;
        const float x = vertical ? crossStart : at;
        const float y = vertical ? at : crossStart;
        child.anchorMin = child.anchorMax = {0, 1};
        child.sizeDelta = {w, h};
        // The anchors sit at the parent's upper-left corner and y grows upwards, hence the minus.
        // For x 20, y 10, size 100 by 40 and a centred pivot, this gives (20 + 50, -(10 + 20)) =
        // (70, -30).
        child.anchoredPosition = {x + child.pivot.x * w, -(y + (1 - child.pivot.y) * h)};
        at += sizes[i] + spacing;
    }
}

}  // namespace platform
