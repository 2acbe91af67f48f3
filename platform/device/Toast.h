#pragma once
// The native toast: a short notice the player sees for a moment. Show() may be called from any
// thread; it logs the text at once and queues it, and DeliverQueued() (run by the frame loop,
// see DeviceServices) raises Shown() on the main thread for the on-screen notice.
#include "platform/engine/Event.h"

#include <cstddef>
#include <string>

namespace platform {

class Toast {
public:
    /// Notices kept while nobody delivers them; the oldest goes first beyond this.
    static constexpr size_t MAX_PENDING = 64;

    static void Show(std::string text);
    /// Main thread: raises Shown() once per queued notice, oldest first.
    static void DeliverQueued();
    static size_t PendingCount();
    /// Drops queued notices (tests).
    static void ClearQueued();

    /// The on-screen notice hook; listeners get the text.
    static Event<std::string>& Shown();
};

}  // namespace platform
