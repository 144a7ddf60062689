#include "game/enemies/line_of_sight.h"

#include "game/player/damage_control.h"
#include "platform/physics.h"

namespace sky {
namespace {

bool Projectile(const SceneObject& o) {
  return o.CompareTag("bullet") || o.CompareTag("missile") || o.CompareTag("Bullet") ||
         o.CompareTag("Particle");
}

// The unit a gunner belongs to: the nearest object at or above it that takes hits.
const SceneObject& UnitOf(const SceneObject& self) {
  for (const SceneObject* o = &self; o; o = o->transform().parent())
    if (o->GetComponent<DamageControl>()) return *o;
  return self;
}

}  // namespace

bool ClearLineOfSight(Vec3 from, Vec3 to, float range, const SceneObject& self) {
  const Vec3 toward = to - from;
  if (SqrLength(toward) <= 0) return true;
  const int playerLayer = Layers::NameToLayer("Player");
  const SceneObject& unit = UnitOf(self);
  // The unit's own parts and rounds in flight hide nothing: the first thing else decides.
  RaycastHit hit;
  const bool struckAny = Physics::RaycastFirst(
      from, Normalized(toward), &hit, range, [&unit](const Collider& c) {
        const SceneObject& struck = c.gameObject();
        return !struck.transform().IsChildOf(unit) && !Projectile(struck);
      });
  if (!struckAny) return true;
  const SceneObject& struck = hit.collider->gameObject();
  const SceneObject* body = hit.gameObject ? hit.gameObject : &struck;
  return struck.layer() == playerLayer || body->layer() == playerLayer;
}

}  // namespace sky
