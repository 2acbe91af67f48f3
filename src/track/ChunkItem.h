#pragma once
// One decorative roadside item of a chunk row (a tree, a pole): a fixed lateral place and
// orientation, a z the row gives it. Its extent is the world box of its mesh renderer.
#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"

namespace platform {
class MeshRenderer;
}

namespace Korvane {

class ChunkItem : public platform::Component {
public:
    float xOffset = 0;            ///< world x of the item
    platform::Vector3 axisAngle;  ///< degrees, Euler: its fixed orientation

    /// The renderer of its object (or, failing that, of its first descendant with one).
    platform::MeshRenderer* meshRenderer() const { return renderer; }

    // World-space extent; an item without a renderer is a point at its position.
    platform::Vector3 GetMaxBound() const;
    platform::Vector3 GetMinBound() const;
    platform::Vector3 GetCenter() const;
    platform::Vector3 GetExtents() const;
    platform::Vector3 GetSize() const;

    /// Moves the item to the world `position` with its `axisAngle` orientation.
    void ChangeItemPlace(platform::Vector3 position);

    void OnCreate() override;

private:
    platform::MeshRenderer* renderer = nullptr;
};

}  // namespace Korvane
