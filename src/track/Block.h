#pragma once
// One kind of road block in a theme's generator hierarchy, with its interchangeable variant
// templates. A kind never shows the same variant twice in a row: the variant is drawn from the
// generation's shared seed factory until it differs from the last one.
#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"
#include "platform/prefabs/PrefabRef.h"

#include <vector>

namespace platform {
class GameObject;
}

namespace Korvane {

class Block : public platform::Component {
public:
    bool isFinishingLine = false;
    std::vector<platform::PrefabRef> variants;
    int lastSelectedBlockIndex = 0;  ///< variant chosen the last time this kind was used

    /// Chooses a variant (drawing only when there are two or more) and places it; null when
    /// the kind has no variant or the template cannot be instantiated.
    platform::GameObject* GetBlockByRandomIndexAt(platform::Vector3 position);
    /// Places variant `selectedBlockIndex` at `position`, unrotated, at the scene's top level.
    platform::GameObject* GetBlockInstantiatedAt(int selectedBlockIndex,
                                                 platform::Vector3 position);
};

}  // namespace Korvane
