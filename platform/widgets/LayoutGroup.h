#pragma once
// Base of the layout groups: places the active children that have a RectTransform (and do not
// ignore layout) one after another along its axis, inside its padding, `spacing` apart, the
// block aligned by childAlignment. Along the axis each child gets its preferred size (its
// LayoutElement's, else its own layout group's, else its current size); across, the full
// inner size when the group controls that axis, else its own. The group writes the children's
// anchors (upper left), sizeDelta and anchoredPosition, as the phone's groups do.
#include "platform/engine/Component.h"
#include "platform/prefabs/FieldTable.h"
#include "platform/widgets/Rect.h"
#include "platform/widgets/RectOffset.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/TextAnchor.h"

#include <vector>

namespace platform {

class LayoutGroup : public Component {
public:
    using Axis = RectTransform::Axis;

    RectOffset padding;
    float spacing = 0;  ///< canvas units between neighbours
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = true;

    /// The axis the children follow each other along.
    virtual Axis MainAxis() const = 0;

    /// The size its children need along `axis`, padding included.
    float PreferredSize(Axis axis) const;
    /// Places the children in `own`, its object's rectangle.
    void Arrange(const Rect& own) const;

    /// The preferred size of any object (see above); 0 without a RectTransform.
    static float PreferredSizeOf(const GameObject& object, Axis axis);

    template <typename T>
    static void Fields(FieldTable<T>& f) {
        f.Field("padding", &LayoutGroup::padding);
        f.Field("spacing", &LayoutGroup::spacing);
        f.Field("childAlignment", &LayoutGroup::childAlignment);
        f.Field("childControlWidth", &LayoutGroup::childControlWidth);
        f.Field("childControlHeight", &LayoutGroup::childControlHeight);
    }

private:
    std::vector<RectTransform*> Children() const;
    bool Controls(Axis axis) const {
        return axis == Axis::Horizontal ? childControlWidth : childControlHeight;
    }
    float ChildSize(const RectTransform& child, Axis axis) const;
};

}  // namespace platform
