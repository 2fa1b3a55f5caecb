/*
 * Converts vectors and quaternions between the platform's types and Bullet's, component by
 * component, with no change of axes, scale or sign.
 */
#pragma once

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

#include <btBulletDynamicsCommon.h>

namespace Platform {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

} // namespace Platform
