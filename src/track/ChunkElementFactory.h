#pragma once
// Makes element records of chunks as copies of one configured record.
#include "core/GenericFactory.h"
#include "track/ChunkElementData.h"

namespace Korvane {

class ChunkElementFactory : public GenericFactory<ChunkElementData> {
public:
    using GenericFactory<ChunkElementData>::GenericFactory;
};

}  // namespace Korvane
