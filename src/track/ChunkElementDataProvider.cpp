/*
 * Numbers providers in the order they are first asked, not created, from a counter they all share:
 * the first gets 1, the next 2.
 */
#include "track/ChunkElementDataProvider.h"

#include "platform/prefabs/ComponentRegistry.h"

namespace Korvane {

int ChunkElementDataProvider::Id() {
    if (id == UNSET_ID) id = nextId++;
    return id;
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::ChunkElementDataProvider, ChunkElementDataProvider);
