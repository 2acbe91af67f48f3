#pragma once
// Conversions between our vectors and Bullet's. Internal to platform/physics (and the vehicles
// built on it): nothing outside sees a Bullet type.
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

#include <btBulletDynamicsCommon.h>

namespace platform {

inline btVector3 ToBullet(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBullet(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBullet(Vector3 position, Quaternion rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}
inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBullet(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

}  // namespace platform
