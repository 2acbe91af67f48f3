#pragma once
// A store of element records of the chunks, for scenery that is recorded once and shown again.
#include "track/ChunkElementData.h"

#include <vector>

namespace Korvane {

class ChunkElementDataPool {
public:
    std::vector<ChunkElementData> elementData;
};

}  // namespace Korvane
