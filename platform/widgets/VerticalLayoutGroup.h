#pragma once
// Stacks its children from the top down (a list of rows).
#include "platform/widgets/LayoutGroup.h"

namespace platform {

class VerticalLayoutGroup final : public LayoutGroup {
public:
    Axis MainAxis() const override { return Axis::Vertical; }
};

}  // namespace platform
