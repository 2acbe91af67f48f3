#pragma once
// An axis-aligned box in world space: what a renderer's bounds, a chunk's extent and a culling
// test read.
#include "platform/engine/Vector3.h"

#include <algorithm>

namespace platform {

struct Bounds {
    Vector3 min;
    Vector3 max;

    static Bounds FromCenterSize(Vector3 center, Vector3 size) {
        const Vector3 half = size * 0.5f;
        return {center - half, center + half};
    }
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
    Vector3 extents() const { return size() * 0.5f; }
    void Encapsulate(Vector3 point) {
        min = {std::min(min.x, point.x), std::min(min.y, point.y), std::min(min.z, point.z)};
        max = {std::max(max.x, point.x), std::max(max.y, point.y), std::max(max.z, point.z)};
    }
    bool Contains(Vector3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
               p.z <= max.z;
    }
};

}  // namespace platform
