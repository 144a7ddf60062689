/*
 * Draws a ring at the middle of the screen and tints it by what lies under it. Update casts a ray
 * through AimPoint and leaves the answer in onTarget, which OnGUI reads to pick the colour.
 */
#include "game/presentation/crosshair.h"

#include "game/presentation/overlay_gate.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace sky {
namespace {

// Climbs from the object hit to its ancestors, since the ray may strike a part whose tag sits on a
// parent. Null gives false.
bool IsEnemy(const SceneObject* o) {
  for (; o; o = o->transform().parent())
    if (o->CompareTag("Enemy") || o->CompareTag("AirEnemy")) return true;
  return false;
}

}  // namespace

Vec2 Crosshair::AimPoint() {
  // The launchers cast their aim ray through the middle of the screen.
  return {Screen::width() * 0.5f, Screen::height() * 0.5f};
}

void Crosshair::Start() {
  if (!ring)
    if (auto t = Assets::FindTexture("crosshair")) ring = *t;
}

void Crosshair::Update() {
  // Cleared first, so the early returns below cannot leave the ring red from an earlier frame.
  onTarget = false;
  // Only the ring's colour follows it: with nothing drawn, nobody needs the ray.
  if (!GUI::Shown()) return;
  const Camera* cam = Camera::main();
  if (!cam) return;
  const Vec2 aim = AimPoint();
  // AimPoint counts y downward and the camera's screen point counts it upward, hence the flip.
  const Ray ray = cam->ScreenPointToRay(Vec3(aim.x, Screen::height() - aim.y, 0));
  RaycastHit hit;
  if (Physics::Raycast(ray.origin, ray.direction, &hit, reach)) onTarget = IsEnemy(hit.gameObject);
}

void Crosshair::OnGUI() {
  if (!GUI::Shown() || !CombatOverlaysShown()) return;
  if (!ring) return;
  const float s = size * OverlayScale();
  const Vec2 at = AimPoint();
  GUI::SetColor(onTarget ? onTargetColor : color);
  GUI::DrawTexture(Rect(at.x - s / 2, at.y - s / 2, s, s), ring);
  // The GUI colour is shared state; white keeps later drawing untinted.
  GUI::SetColor(Color::white());
}

void Crosshair::Describe(TypeInfo<Crosshair>& t) {
  t.Field("size", &Crosshair::size)
      .Field("reach", &Crosshair::reach)
      .Field("color", &Crosshair::color)
      .Field("onTargetColor", &Crosshair::onTargetColor)
      .Field("ring", &Crosshair::ring)
      .Field("onTarget", &Crosshair::onTarget);
}

}  // namespace sky
