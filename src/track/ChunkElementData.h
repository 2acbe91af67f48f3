#pragma once
// Where the copies of one kind of chunk element stand: the kind's id and their positions.
#include "platform/engine/Vector3.h"

#include <vector>

namespace Korvane {

class ChunkElementData {
public:
    int id = -1;
    std::vector<platform::Vector3> positions;  ///< world
};

}  // namespace Korvane
