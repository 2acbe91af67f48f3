#pragma once
// Lines its children up from left to right.
#include "platform/widgets/LayoutGroup.h"

namespace platform {

class HorizontalLayoutGroup final : public LayoutGroup {
public:
    Axis MainAxis() const override { return Axis::Horizontal; }
};

}  // namespace platform
