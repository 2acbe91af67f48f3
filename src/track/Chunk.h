#pragma once
// A stretch of scenery ground with rows of roadside items. Its extent along z is the world box
// of its ground renderer; the chunk controller moves it ahead once the camera has passed it.
// Its rows are laid out once, when it starts; a moved chunk keeps its layout.
#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"

#include <vector>

namespace platform {
class MeshRenderer;
}

namespace Korvane {

class ChunkItemController;

class Chunk : public platform::Component {
public:
    platform::MeshRenderer* groundRenderer = nullptr;
    float offset = 0.5f;               ///< world units along z: margin of the recycling test
    platform::Vector3 targetPosition;  ///< the camera's position this frame
    bool updateToPastChunk = false;
    bool updateToFutureChunk = false;
    std::vector<ChunkItemController*> chunkItemController;  ///< its rows, when created

    bool UpdatePastChunk() const { return updateToPastChunk; }
    bool UpdateFutureChunk() const { return updateToFutureChunk; }

    // World-space extent of the ground; a chunk without one is a point at its position.
    platform::Vector3 GetMaxBound() const;
    platform::Vector3 GetMinBound() const;
    platform::Vector3 GetCenter() const;

    /// Lays out every row.
    void UpdateChunksItems();
    void UpdateTargetPosition(platform::Vector3 position) { targetPosition = position; }
    /// Moves the chunk (its origin) to the world `position`.
    void UpdateChunkPosition(platform::Vector3 position);
    /// Flags the chunk for the far end once its ground ends less than `offset` ahead of the
    /// target.
    void CheckFutureChunkUpdatation();
    /// Going backwards: flags the chunk once its ground starts more than `offset` ahead of
    /// the target.
    void CheckPastChunkUpdatation();

    void OnCreate() override;
    void OnStart() override;
};

}  // namespace Korvane
