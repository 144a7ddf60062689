#pragma once

// Conversions between the game's maths types and GLM, which the renderer uses internally.

#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/math.h"

namespace sky::gfx {

inline glm::vec3 ToGlm(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline glm::vec4 ToGlm(Color c) {
  return {c.r, c.g, c.b, c.a};
}
inline glm::quat ToGlm(Quat q) {
  return glm::quat(q.w, q.x, q.y, q.z);
}
inline glm::mat4 ToGlm(const Mat4& m) {
  glm::mat4 out;
  std::memcpy(&out[0][0], m.m, sizeof(m.m));
  return out;
}
inline Vec3 FromGlm(glm::vec3 v) {
  return {v.x, v.y, v.z};
}
inline Mat4 FromGlm(const glm::mat4& m) {
  Mat4 out;
  std::memcpy(out.m, &m[0][0], sizeof(out.m));
  return out;
}

}  // namespace sky::gfx
