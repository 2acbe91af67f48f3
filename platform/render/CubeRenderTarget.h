#pragma once
// Six square faces a camera can be drawn into (a reflection map). The renderer fills pending
// requests; a renderer without reflections counts the request as served without drawing.
#include "platform/engine/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class CubeRenderTarget {
public:
    std::string name;
    int size = 128;  ///< pixels per face side

    bool pending = false;  ///< a camera asked for an update not yet drawn
    Vector3 origin;        ///< where the faces are seen from
    uint64_t updates = 0;  ///< requests served so far
    uint32_t texture = 0;  ///< the renderer's cube texture; 0 when it has none

    CubeRenderTarget() = default;
    CubeRenderTarget(const CubeRenderTarget& other);
    CubeRenderTarget& operator=(const CubeRenderTarget& other);
    /// A target destroyed with a request open leaves the renderer's list.
    ~CubeRenderTarget();

    /// Targets with a request open, oldest first; the renderer serves and clears them.
    static std::vector<CubeRenderTarget*>& Requests();
};

}  // namespace platform
