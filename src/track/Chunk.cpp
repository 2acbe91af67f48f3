/*
 * Measures a chunk's ground against a target position and raises flags when the chunk should be
 * moved; it never moves itself. The chunk controller sets the target, runs the future check, and
 * later moves the flagged chunk and clears the flag. Rows are collected on creation and laid out
 * on start.
 */
#include "track/Chunk.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "track/ChunkItemController.h"

namespace Korvane {
namespace {

platform::Bounds GroundOf(const platform::MeshRenderer* ground, const platform::Transform& t) {
    if (ground) return ground->bounds();
    const platform::Vector3 at = t.position();
    // Minimum and maximum coincide, so the chunk has zero length and the bound getters still work.
    return {at, at};
}

}  // namespace

void Chunk::OnCreate() {
    chunkItemController = gameObject().GetComponentsInChildren<ChunkItemController>(true);
    if (!groundRenderer)
        platform::Log::Error("{}: chunk without a ground renderer has no length",
                             gameObject().name);
}

void Chunk::OnStart() {
    UpdateChunksItems();
}

platform::Vector3 Chunk::GetMaxBound() const {
    return GroundOf(groundRenderer, transform()).max;
}
platform::Vector3 Chunk::GetMinBound() const {
    return GroundOf(groundRenderer, transform()).min;
}
platform::Vector3 Chunk::GetCenter() const {
    return GroundOf(groundRenderer, transform()).center();
}

void Chunk::UpdateChunksItems() {
    for (ChunkItemController* row : chunkItemController)
        row->UpdateChunks();
}

void Chunk::UpdateChunkPosition(platform::Vector3 position) {
    transform().SetPosition(position);
}

void Chunk::CheckFutureChunkUpdatation() {
    // With an offset of 0.5 and the ground ending at 100, a target at 99.75 leaves 0.25 and sets
    // the flag. The flag stays set until the controller has moved the chunk.
    if (GetMaxBound().z - targetPosition.z < offset) updateToFutureChunk = true;
}

void Chunk::CheckPastChunkUpdatation() {
    const float distance = GetMinBound().z - targetPosition.z;
    // With an offset of 0.5, a ground starting at 10 and a target at 9 give 1, which sets the
    // flag.
    if (distance > offset) {
        platform::Log::Info("Update Past Chunks: {0}", distance);
        updateToPastChunk = true;
    }
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::Chunk, Chunk,
                         f.Field("groundRenderer", &Korvane::Chunk::groundRenderer),
                         f.Field("offset", &Korvane::Chunk::offset));
