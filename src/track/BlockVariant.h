#pragma once
// Marks the root of one variant template of a road block. The root also carries the block's
// road-blocking box, a pass-through trigger in the template that the generator makes solid on
// the oldest block, so nothing drives off the start of the road. Scenery, chunks and obstacles
// of the variant are further components of its subtree.
#include "platform/engine/Component.h"

namespace platform {
class BoxCollider;
}

namespace Korvane {

class BlockVariant : public platform::Component {
public:
    /// Makes the road-blocking box solid (no longer a trigger).
    void EnableRoadBlockingCollider();

    /// The box on the variant's root, or null when the template lacks one.
    platform::BoxCollider* RoadBlockingCollider() const;
};

}  // namespace Korvane
