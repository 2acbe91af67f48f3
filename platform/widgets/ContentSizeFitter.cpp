/*
 * Resizes a rectangle to the preferred size LayoutGroup reports for its object, one axis at a
 * time, leaving an unconstrained axis as it is.
 */
#include "platform/widgets/ContentSizeFitter.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/LayoutGroup.h"
#include "platform/widgets/RectTransform.h"

namespace platform {

void ContentSizeFitter::Fit(RectTransform& rect, Vector2 parentSize) const {
    using Axis = RectTransform::Axis;
    const GameObject& object = rect.gameObject();
    if (horizontalFit == FitMode::PreferredSize)
        rect.SetSizeWithCurrentAnchors(
            Axis::Horizontal, LayoutGroup::PreferredSizeOf(object, Axis::Horizontal), parentSize);
    // The width is set before the preferred height is asked for, so a height that depends on the
    // width is computed from the new one.
    if (verticalFit == FitMode::PreferredSize)
        rect.SetSizeWithCurrentAnchors(
            Axis::Vertical, LayoutGroup::PreferredSizeOf(object, Axis::Vertical), parentSize);
}

KV_REGISTER_COMPONENT(ContentSizeFitter,
                      f.Field("horizontalFit", &ContentSizeFitter::horizontalFit),
                      f.Field("verticalFit", &ContentSizeFitter::verticalFit));

}  // namespace platform
