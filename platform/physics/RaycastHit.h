#pragma once
// What a ray or box cast hit, and where.
#include "platform/engine/Vector3.h"

namespace platform {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
    Vector3 point;       ///< world position of the impact
    Vector3 normal;      ///< unit surface normal at the impact, facing the cast
    float distance = 0;  ///< units the ray (or the box) travelled to the impact
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  ///< the collider's object
    Rigidbody* rigidbody = nullptr;    ///< the body the collider belongs to, if any
};

}  // namespace platform
