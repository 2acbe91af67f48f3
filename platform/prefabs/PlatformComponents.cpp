// The component types of platform/, one line each (see ComponentRegistry.h for why).
#include "platform/prefabs/PlatformComponents.h"

#include "platform/prefabs/ComponentRegistry.h"

// physics
KV_LINK_COMPONENT(BoxCollider);
KV_LINK_COMPONENT(MeshCollider);
KV_LINK_COMPONENT(Rigidbody);


void platform::RegisterPlatformComponents() {
    // The lines above did the work when this file was linked, which calling this ensures.
}
