#pragma once
// A static triangle surface such as a road deck: every triangle of the list is solid from both
// sides, so a ray never slips between two of them. It never becomes part of a Rigidbody's
// shape; under one, it follows that body kinematically.
#include "platform/physics/Collider.h"

#include <vector>

namespace platform {

class MeshCollider : public Collider {
public:
    /// Three corners per triangle in the object's own space. Change them through
    /// SetTriangles at run time; the template sets the field directly.
    std::vector<Vector3> triangles;

    void SetTriangles(std::vector<Vector3> corners);
    /// Appends the two triangles of a flat rectangle, `width` across x and `length` along z,
    /// centred on `center` and facing up.
    void AddQuad(Vector3 center, float width, float length);

    ColliderShape Shape() const override;

private:
    uint64_t revision = 0;
};

}  // namespace platform
