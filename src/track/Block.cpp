/*
 * Picks and places one variant for the block generator. A random pick ends in placement by index,
 * which checks the range, remembers the index for the next pick to compare against, and creates
 * the instance. Both return null on failure, and the generator then stops.
 */
#include "track/Block.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Quaternion.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/prefabs/Instantiate.h"
#include "track/BlockGenerator.h"
#include "track/SeedFactory.h"

namespace Korvane {

platform::GameObject* Block::GetBlockByRandomIndexAt(platform::Vector3 position) {
    const int count = static_cast<int>(variants.size());
    int index = 0;
    // With one variant no number is drawn, so index 0 repeats and the shared random sequence does
    // not advance. With none, index 0 fails the range check in GetBlockInstantiatedAt and the
    // result is null.
    if (count >= 2) {
        SeedFactory* factory = BlockGenerator::seedFactory.get();
        if (!factory) {
            platform::Log::Error("{}: no generation started, no variant drawn", gameObject().name);
            return nullptr;
        }
        // A remembered index outside the list (a variant list edited in a running scene) can
        // never repeat, so the loop ends after the first draw.
        do {
            // With three variants and 1 remembered, draws of 1, 1 and 2 use up three numbers and
            // select 2.
            index = factory->GetRandomInt(0, count);
        } while (index == lastSelectedBlockIndex);
    }
    return GetBlockInstantiatedAt(index, position);
}

platform::GameObject* Block::GetBlockInstantiatedAt(int selectedBlockIndex,
                                                    platform::Vector3 position) {
    if (selectedBlockIndex < 0 || selectedBlockIndex >= static_cast<int>(variants.size())) {
        platform::Log::Error("{}: no variant {}", gameObject().name, selectedBlockIndex);
        return nullptr;
    }
    // Stored before instantiation, so a template that fails still counts as the last one used.
    lastSelectedBlockIndex = selectedBlockIndex;
    auto placed = platform::Instantiate(variants[static_cast<size_t>(selectedBlockIndex)]);
    if (!placed) {
        platform::Log::Error("{}: {}", gameObject().name, placed.Error());
        return nullptr;
    }
    platform::Transform& t = placed.Value()->transform();
    t.localPosition = position;
    t.localRotation = platform::Quaternion::Identity();
    return placed.Value();
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::Block, Block,
                         f.Field("isFinishingLine", &Korvane::Block::isFinishingLine),
                         f.Field("variants", &Korvane::Block::variants),
                         f.Field("lastSelectedBlockIndex",
                                 &Korvane::Block::lastSelectedBlockIndex));
