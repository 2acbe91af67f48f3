#pragma once
// What a layout group should make of one child: its preferred size, or to leave it alone.
#include "platform/engine/Component.h"

namespace platform {

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1;   ///< canvas units; negative: not set
    float preferredHeight = -1;  ///< canvas units; negative: not set
};

}  // namespace platform
