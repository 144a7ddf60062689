/*
 * Gives the math tests comparisons with a tolerance and readable failure messages. The stream
 * operators print the values in those messages, and sit in the namespace of the types so that
 * argument-dependent lookup finds them.
 */
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "platform/math.h"

namespace sky {

inline std::ostream& operator<<(std::ostream& os, Vec3 v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, Vec2 v) {
  return os << "(" << v.x << ", " << v.y << ")";
}
inline std::ostream& operator<<(std::ostream& os, Quat q) {
  return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

// Vectors within tol of each other, component by component.
inline ::testing::AssertionResult Near(Vec3 a, Vec3 b, float tol = 1e-5f) {
  // The tolerance is inclusive and holds for each axis alone, so the distance may exceed tol. A
  // NaN component fails, since its comparison is false.
  if (Mathf::Abs(a.x - b.x) <= tol && Mathf::Abs(a.y - b.y) <= tol &&
      Mathf::Abs(a.z - b.z) <= tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << a << " is not within " << tol << " of " << b;
}

// Rotations within tolDegrees of each other (either sign of the quaternion).
inline ::testing::AssertionResult Near(Quat a, Quat b, float tolDegrees = 1e-3f) {
  float angle = Angle(a, b);
  if (angle <= tolDegrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " is " << angle << " degrees from " << b;
}

// Angles in degrees equal modulo 360.
inline ::testing::AssertionResult SameAngle(float a, float b, float tol = 1e-3f) {
  // The difference is taken around the circle: 359.9995 and 0 are 0.0005 apart and match at the
  // default tolerance.
  float delta = Mathf::DeltaAngle(a, b);
  if (Mathf::Abs(delta) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " and " << b << " differ by " << delta;
}

}  // namespace sky
