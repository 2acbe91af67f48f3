#pragma once
// The operating system's word that the application goes to the background or comes back, and
// that its window gains or loses the input focus. The window layer raises them (from its window
// events) on the main thread; listeners react before the pause takes effect.
#include "platform/engine/Event.h"

namespace platform {

struct ApplicationEvents {
    /// true: going to the background; false: back in front.
    static inline Event<bool> paused;
    /// true: the window has the focus; false: it lost it.
    static inline Event<bool> focusChanged;
};

}  // namespace platform
