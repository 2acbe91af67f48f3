#pragma once
// Makes chunks from one chunk template: the template is the file, a new instance is the
// Chunk of a freshly instantiated copy.
#include "core/GenericFactory.h"
#include "platform/prefabs/PrefabRef.h"

namespace platform {
class Transform;
}

namespace Korvane {

class Chunk;

class ChunkFactory : public GenericFactory<platform::PrefabRef> {
public:
    using GenericFactory<platform::PrefabRef>::GenericFactory;

    /// The chunk of a new copy of the template under `parent` (top level when null); null,
    /// with the copy removed, when the template does not instantiate or has no Chunk at its
    /// root.
    Chunk* GetNewChunk(platform::Transform* parent = nullptr) const;
};

}  // namespace Korvane
