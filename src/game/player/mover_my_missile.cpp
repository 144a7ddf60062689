/*
 * Flies on the physics step; homes, seeks and clears a stale lock on the frame update.
 */
#include "game/player/mover_my_missile.h"

#include "platform/reflect.h"

namespace sky {

void MoverMYMissile::FixedUpdate() {
  Fly(true);
}

void MoverMYMissile::Update() {
  SelfDetonate();
  if (SceneObject* chased = Target.get()) {
    const Vec3 at = chased->transform().position();
    // Steers at a point two units along the target's own up axis, but tests the cone against the
    // target's position itself.
    Home(at + chased->transform().up() * 2, at - transform().position());
  }
  if (Seeker) Seek();
  if (!Target) locked = false;
}

void MoverMYMissile::Describe(TypeInfo<MoverMYMissile>& t) {
  t.Base<MissileMover>();
}

}  // namespace sky
