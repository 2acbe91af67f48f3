#include "track/ChunkController.h"

#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "track/Chunk.h"

#include <algorithm>

namespace Korvane {

void ChunkController::OnCreate() {
    chunks = gameObject().GetComponentsInChildren<Chunk>(true);
    TakeMainCamera();
}

void ChunkController::TakeMainCamera() {
    camera = platform::Camera::Main();
    cameraObject = camera ? &camera->gameObject() : nullptr;
}

void ChunkController::OnUpdate() {
    KV_PROFILE_SCOPE("ChunkController::OnUpdate");
    // The camera may be created after the chunks, or go before them.
    if (!camera || !platform::GameObject::Exists(cameraObject)) TakeMainCamera();
    if (!camera) return;
    const platform::Vector3 at = camera->transform().position();
    for (Chunk* chunk : chunks) {
        chunk->UpdateTargetPosition(at);
        chunk->CheckFutureChunkUpdatation();
    }
}

void ChunkController::OnLateUpdate() {
    KV_PROFILE_SCOPE("ChunkController::OnLateUpdate");
    // Moving a chunk reorders the list, so the flagged ones are taken first, in list order.
    flagged.clear();
    for (Chunk* chunk : chunks)
        if (chunk->updateToFutureChunk) flagged.push_back(chunk);
    for (Chunk* chunk : flagged) {
        const auto at = std::find(chunks.begin(), chunks.end(), chunk);
        UpdateFutureChunk(static_cast<int>(at - chunks.begin()));
    }
}

void ChunkController::UpdateFutureChunk(int indexOfChunk) {
    if (indexOfChunk < 0 || indexOfChunk >= static_cast<int>(chunks.size())) return;
    Chunk* chunk = chunks[static_cast<size_t>(indexOfChunk)];
    chunks.erase(chunks.begin() + indexOfChunk);
    chunks.push_back(chunk);
    // The previous last chunk, or the chunk itself when it is the only one.
    const Chunk* before = chunks.size() >= 2 ? chunks[chunks.size() - 2] : chunk;
    const platform::Vector3 position = chunk->transform().position();
    // Signed, so a ground that starts ahead of its origin is placed as exactly as one that
    // starts behind it.
    const float originToGroundStart = position.z - chunk->GetMinBound().z;
    chunk->UpdateChunkPosition(
        {position.x, position.y, before->GetMaxBound().z + originToGroundStart});
    chunk->updateToFutureChunk = false;
}

void ChunkController::UpdatePastChunk(int indexOfChunk) {
    if (indexOfChunk < 0 || indexOfChunk >= static_cast<int>(chunks.size())) return;
    Chunk* chunk = chunks[static_cast<size_t>(indexOfChunk)];
    chunks.erase(chunks.begin() + indexOfChunk);
    const Chunk* first = chunks.empty() ? chunk : chunks.front();
    chunks.insert(chunks.begin(), chunk);
    const platform::Vector3 position = chunk->transform().position();
    const float z = position.z - chunk->GetMaxBound().z + first->GetMinBound().z;
    platform::Log::Info("Update Past chunk to {0}", z);
    chunk->UpdateChunkPosition({position.x, position.y, z});
    chunk->updateToPastChunk = false;
}

void ChunkController::ResetPosition() {
    chunks = gameObject().GetComponentsInChildren<Chunk>(true);
    for (size_t i = 0; i < chunks.size(); ++i) {
        chunks[i]->UpdateChunkPosition({0, 0, RESET_SPACING * static_cast<float>(i)});
        chunks[i]->updateToFutureChunk = false;
        chunks[i]->updateToPastChunk = false;
    }
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::ChunkController, ChunkController);
