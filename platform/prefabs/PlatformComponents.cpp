// The component types of platform/, one line each (see ComponentRegistry.h for why).
#include "platform/prefabs/PlatformComponents.h"

#include "platform/prefabs/ComponentRegistry.h"

// KV_LINK_COMPONENT(Canvas);

void platform::RegisterPlatformComponents() {
    // The lines above did the work when this file was linked, which calling this ensures.
}
