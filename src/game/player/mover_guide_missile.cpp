/*
 * Looks up its target by name at the start, flies on the physics step and steers on the frame
 * update.
 */
#include "game/player/mover_guide_missile.h"

#include "platform/physics.h"
#include "platform/reflect.h"

namespace sky {
namespace {

constexpr Vec3 kAimOffset{0, 2, 3};

}  // namespace

void MoverGuideMissile::Start() {
  MissileMover::Start();
  Target = FindObject("Player");
}

void MoverGuideMissile::FixedUpdate() {
  Fly(true);
}

void MoverGuideMissile::Update() {
  SelfDetonate();
  if (SceneObject* chased = Target.get()) {
    const Vec3 aim = chased->transform().position() + kAimOffset;
    if (Home(aim, aim - transform().position()))
      if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetAngularVelocity(Vec3::zero());
  }
  if (Seeker) Seek();
  // Seek does nothing while locked is set, so it must be cleared here for a later frame to find a
  // new target.
  if (!Target) locked = false;
}

void MoverGuideMissile::Describe(TypeInfo<MoverGuideMissile>& t) {
  t.Base<MissileMover>();
}

}  // namespace sky
