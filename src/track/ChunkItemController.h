#pragma once
// One row of roadside items along a chunk: when the chunk starts, the items are shuffled and
// packed along its length, each `zOffset` after the one before; an item that would start past
// the chunk's end is hidden.
#include "platform/engine/Component.h"

#include <vector>

namespace Korvane {

class Chunk;
class ChunkItem;

class ChunkItemController : public platform::Component {
public:
    std::vector<ChunkItem*> chunkItems;  ///< from its descendants, when created
    float zOffset = 0;                   ///< world units of gap between two items
    Chunk* chunk = nullptr;              ///< the chunk above it

    /// Shuffles the row (the toolkit's shared generator) and lays it out.
    void UpdateChunks();
    void UpdateChunksPosition() { UpdateChunks(); }

    void OnCreate() override;
};

}  // namespace Korvane
