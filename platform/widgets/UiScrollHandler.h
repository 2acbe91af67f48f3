#pragma once
// Implemented by components that take the mouse wheel: the nearest object, from the one under
// the pointer upwards, with a live scroll handler gets each wheel movement.
#include "platform/engine/Vector2.h"

namespace platform {

class UiScrollHandler {
public:
    virtual ~UiScrollHandler() = default;
    /// `delta` in wheel steps, y positive when the wheel turns away from the player (up);
    /// `screenPoint` in pixels, where the pointer is.
    virtual void OnScroll(Vector2 delta, Vector2 screenPoint) = 0;
};

}  // namespace platform
