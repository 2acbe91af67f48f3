#pragma once
// Marks an object as a chunk element with an id of its own. The id is issued on first read,
// one number per provider for the run of the process (there are no engine-wide object ids).
// Recording positions is not used by the chunks yet and does nothing.
#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"

namespace Korvane {

class ChunkElementDataProvider : public platform::Component {
public:
    static constexpr int UNSET_ID = -1;

    int Id();
    void RecordElementPosition(platform::Vector3) {}

private:
    int id = UNSET_ID;
    static inline int nextId = 1;
};

}  // namespace Korvane
