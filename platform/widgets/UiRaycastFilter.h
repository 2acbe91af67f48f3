#pragma once
// Implemented by components that decide whether a pointer hit on their object (or on the
// objects below it) counts, as the phone's raycast filters do. Filters are asked whether or
// not the component is enabled, like there; a canvas that overrides sorting ends the walk up.
#include "platform/engine/Vector2.h"

namespace platform {

class UiRaycastFilter {
public:
    virtual ~UiRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) const = 0;
};

}  // namespace platform
