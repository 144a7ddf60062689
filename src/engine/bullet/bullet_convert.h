#pragma once

// Conversions between the game's maths types and Bullet's. The numbers map one to one: Bullet's
// formulas for cross products and quaternions are the same as the game's, so nothing flips.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/math.h"

namespace sky::bullet {

inline btVector3 ToBt(Vec3 v) {
  return {v.x, v.y, v.z};
}

inline btQuaternion ToBt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}

inline btTransform ToBt(Vec3 position, Quat rotation) {
  return btTransform(ToBt(rotation.Normalized()), ToBt(position));
}

inline Vec3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}

inline Quat FromBt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}

}  // namespace sky::bullet
