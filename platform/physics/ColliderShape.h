#pragma once
// What a collider looks like to the physics world, in the collider object's own space (before
// its scale): each collider type describes itself with one of these.
#include "platform/engine/Vector3.h"

#include <cstdint>
#include <vector>

namespace platform {

struct ColliderShape {
    enum class Kind { Box, Mesh };

    Kind kind = Kind::Box;
    Vector3 center;                                   ///< offset of the shape from the origin
    Vector3 size = Vector3::One();                    ///< box: full edge lengths
    const std::vector<Vector3>* triangles = nullptr;  ///< mesh: three corners per triangle
    uint64_t revision = 0;                            ///< mesh: changes whenever the triangles do
};

}  // namespace platform
