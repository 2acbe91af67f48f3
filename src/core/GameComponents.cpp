// The component types of the game, one line each (see platform/prefabs/ComponentRegistry.h).
#include "core/GameComponents.h"

#include "platform/prefabs/ComponentRegistry.h"

KV_LINK_COMPONENT(ProcessingUpdate);

// track
KV_LINK_COMPONENT(Block);
KV_LINK_COMPONENT(BlockGenerator);
KV_LINK_COMPONENT(BlockVariant);
KV_LINK_COMPONENT(MeshPrimitive);
KV_LINK_COMPONENT(ThemeLoader);

void Korvane::RegisterGameComponents() {
    // The lines above did the work when this file was linked, which calling this ensures.
}
