/*
 * Instantiates the configured template under a parent and returns the Chunk at the copy's root,
 * logging either failure and answering null.
 */
#include "track/ChunkFactory.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/Instantiate.h"
#include "track/Chunk.h"

namespace Korvane {

Chunk* ChunkFactory::GetNewChunk(platform::Transform* parent) const {
    auto made = platform::Instantiate(templateObject, parent);
    if (!made) {
        platform::Log::Error("chunk factory: {}", made.Error());
        return nullptr;
    }
    auto* chunk = made.Value()->GetComponent<Chunk>();
    if (!chunk) {
        platform::Log::Error("chunk factory: {} has no Chunk at its root", templateObject.path());
        // The caller gets only null and has no handle to the copy, so without this an unusable
        // object would stay in the scene.
        platform::GameObject::Destroy(made.Value());
    }
    return chunk;
}

}  // namespace Korvane
