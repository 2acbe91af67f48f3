/*
 * Lays a row of items out along its chunk in a new random order each time UpdateChunks runs.
 * OnCreate must have collected the items and the chunk first. One z then runs through the loop,
 * moved on by the measured box of the item just placed.
 */
#include "track/ChunkItemController.h"

#include "core/Helper.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "track/Chunk.h"
#include "track/ChunkItem.h"

namespace Korvane {

void ChunkItemController::OnCreate() {
    chunkItems = gameObject().GetComponentsInChildren<ChunkItem>(true);
    chunk = gameObject().GetComponentInParent<Chunk>();
    if (!chunk) platform::Log::Error("{}: item row outside a chunk", gameObject().name);
}

void ChunkItemController::UpdateChunks() {
    if (!chunk || chunkItems.empty()) return;
    Helper::Shuffle(chunkItems);
    const float endZ = chunk->GetMaxBound().z;
    float z = chunk->GetMinBound().z + chunkItems.front()->GetSize().z;
    // Every item, the last included, follows one rule: placed at the running z while that
    // lies within the chunk, hidden once it does not.
    for (size_t i = 0; i < chunkItems.size(); ++i) {
        ChunkItem* item = chunkItems[i];
        // A hidden item leaves z as it is, so once one fails the test the rest of the row is
        // hidden too. An item at exactly endZ still stands.
        if (endZ < z) {
            item->gameObject().SetActive(false);
            continue;
        }
        // An earlier layout may have hidden this item, so it is switched on again.
        item->gameObject().SetActive(true);
        item->ChangeItemPlace({item->xOffset, 0, z});
        // Reads the item's box after its move. With items 4 and 6 long, centred on their origins,
        // a chunk from z 0 and zOffset 2, the first stands at 4 and ends at 6; the second goes to
        // 2 + 6 + 3 = 11 and begins at 8.
        if (i + 1 < chunkItems.size())
            z = zOffset + item->GetMaxBound().z + chunkItems[i + 1]->GetSize().z * 0.5f;
    }
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::ChunkItemController, ChunkItemController,
                         f.Field("zOffset", &Korvane::ChunkItemController::zOffset));
