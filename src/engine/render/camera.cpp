/*
 * Converts a scene camera into the plain gfx::Camera and lets the gfx projection functions answer
 * screen and world questions with it. Each query builds a fresh view from the transform and the
 * fields, so nothing is cached here. The view leaves shake out, whereas FrameBuilder::AddCamera
 * turns it into the drawn rotation, so points and rays don't jitter with the picture.
 */
#include "engine/gfx/projection.h"
#include "platform/reflect.h"
#include "platform/render.h"

namespace sky {
namespace {

gfx::Camera View(const Camera& c) {
  gfx::Camera v;
  v.position = c.transform().position();
  v.rotation = c.transform().rotation();
  v.fieldOfView = c.fieldOfView;
  v.nearClip = c.nearClipPlane;
  v.farClip = c.farClipPlane;
  v.viewport = c.viewport;
  return v;
}

Rect PixelArea(const gfx::Camera& view) {
  return gfx::PixelViewport(view, static_cast<float>(Screen::width()),
                            static_cast<float>(Screen::height()));
}

bool Live(const Camera* c) {
  return c && c->isActiveAndEnabled();
}

}  // namespace

void Camera::Describe(TypeInfo<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("drawSky", &Camera::drawSky)
      .Field("depth", &Camera::depth)
      .Field("viewport", &Camera::viewport)
      .Field("shake", &Camera::shake);
}

// A live camera on a tagged object wins; failing that, the first live one found serves. Null when
// there is none, so callers must check.
Camera* Camera::main() {
  for (SceneObject* o : FindObjectsWithTag("MainCamera"))
    for (Camera* c : o->GetComponents<Camera>())
      if (Live(c)) return c;
  for (Camera* c : FindObjectsOfType<Camera>())
    if (Live(c)) return c;
  return nullptr;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const gfx::Camera view = View(*this);
  return gfx::WorldToScreen(view, PixelArea(view), world);
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
  const gfx::Camera view = View(*this);
  const gfx::Ray r = gfx::ScreenPointToRay(view, PixelArea(view), {screen.x, screen.y});
  return {r.origin, r.direction};
}

int Camera::pixelWidth() const {
  // Adding a half before the cast rounds to the nearest pixel: 639.6 becomes 640, not 639.
  return static_cast<int>(PixelArea(View(*this)).width + 0.5f);
}

int Camera::pixelHeight() const {
  return static_cast<int>(PixelArea(View(*this)).height + 0.5f);
}

}  // namespace sky
