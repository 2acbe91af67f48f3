#pragma once
// Clips every graphic below its object to its object's rectangle (and to the rectangles of
// the masks above it): what lies outside is neither drawn nor hit by the pointer. A graphic on
// the mask's own object is not clipped by it, and a nested canvas that overrides sorting
// starts afresh, as on the phone. The clip is the axis-aligned screen bounds of the rectangle.
#include "platform/engine/Component.h"

#include <vector>

namespace platform {

class Engine;

class RectMask2D : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    ~RectMask2D() override;

    /// The masks that are active and enabled in the engine's scenes.
    static std::vector<const RectMask2D*> LiveIn(const Engine& engine);
};

}  // namespace platform
