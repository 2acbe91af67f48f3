#pragma once
// A box of `size` around `center`, both in the object's own space (scaled with it).
#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
public:
    Vector3 size = Vector3::One();  ///< full edge lengths before scale
    Vector3 center;                 ///< offset from the object's origin before scale

    ColliderShape Shape() const override;
};

}  // namespace platform
