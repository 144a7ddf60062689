/*
 * Converts between world space and window pixels. The view and projection matrices are built in
 * one place, and the exported matrices, the point projection and the picking ray all use them, so
 * a ray through a projected pixel passes back through its point. Nothing is cached: each call
 * works from the camera it is given.
 */
#include "engine/gfx/projection.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/gfx/glm_convert.h"

namespace sky::gfx {
namespace {

glm::mat4 GlmView(const Camera& camera) {
  glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), ToGlm(camera.position)) *
                            glm::mat4_cast(ToGlm(camera.rotation));
  // The flip comes after the inverse, so it acts in camera space: a point 5 ahead of the camera
  // ends at eye z = -5.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

glm::mat4 GlmProjection(const Camera& camera, float aspect) {
  // The field of view is vertical and in degrees. NO means depth runs from -1 to 1, which
  // ScreenPointToRay relies on.
  return glm::perspectiveRH_NO(glm::radians(camera.fieldOfView), aspect, camera.nearClip,
                               camera.farClip);
}

float Aspect(const Rect& viewport) {
  return viewport.height > 0 ? viewport.width / viewport.height : 1.0f;
}

}  // namespace

Rect PixelViewport(const Camera& camera, float windowWidth, float windowHeight) {
  return {camera.viewport.x * windowWidth, camera.viewport.y * windowHeight,
          camera.viewport.width * windowWidth, camera.viewport.height * windowHeight};
}

Mat4 ViewMatrix(const Camera& camera) {
  return FromGlm(GlmView(camera));
}

Mat4 ProjectionMatrix(const Camera& camera, float aspect) {
  return FromGlm(GlmProjection(camera, aspect));
}

Vec3 WorldToScreen(const Camera& camera, const Rect& viewport, Vec3 point) {
  glm::vec4 clip =
      GlmProjection(camera, Aspect(viewport)) * GlmView(camera) * glm::vec4(ToGlm(point), 1.0f);
  // For a perspective projection w is the distance along the view axis.
  float w = clip.w;
  // A point level with the eye would divide by zero; it lands on the viewport's centre instead.
  float inv = std::fabs(w) > 1e-6f ? 1.0f / w : 0.0f;
  float ndcX = clip.x * inv;
  float ndcY = clip.y * inv;
  return {viewport.x + (ndcX * 0.5f + 0.5f) * viewport.width,
          viewport.y + (ndcY * 0.5f + 0.5f) * viewport.height, w};
}

Ray ScreenPointToRay(const Camera& camera, const Rect& viewport, Vec2 pixel) {
  glm::mat4 inverse = glm::inverse(GlmProjection(camera, Aspect(viewport)) * GlmView(camera));
  // Undoes WorldToScreen's mapping: with x = 100 and width 800, pixel 700 gives 600 / 800 * 2 - 1
  // = 0.5.
  float ndcX = viewport.width > 0 ? (pixel.x - viewport.x) / viewport.width * 2.0f - 1.0f : 0.0f;
  float ndcY = viewport.height > 0 ? (pixel.y - viewport.y) / viewport.height * 2.0f - 1.0f : 0.0f;
  glm::vec4 nearPoint = inverse * glm::vec4(ndcX, ndcY, -1.0f, 1.0f);
  glm::vec4 farPoint = inverse * glm::vec4(ndcX, ndcY, 1.0f, 1.0f);
  // The inverse projection leaves w other than 1, so each point needs its own divide.
  glm::vec3 origin = glm::vec3(nearPoint) / nearPoint.w;
  glm::vec3 end = glm::vec3(farPoint) / farPoint.w;
  return {FromGlm(origin), Normalized(FromGlm(end - origin))};
}

}  // namespace sky::gfx
