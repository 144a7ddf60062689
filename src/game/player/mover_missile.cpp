/*
 * Uses the shared flight with Speed held constant, and checks the burst time every frame.
 */
#include "game/player/mover_missile.h"

#include "platform/physics.h"
#include "platform/reflect.h"

namespace sky {

void MoverMissile::FixedUpdate() {
  Fly(false);
  // Spin left by a collision would otherwise keep turning the nose that Fly follows.
  if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetAngularVelocity(Vec3::zero());
}

void MoverMissile::Update() {
  SelfDetonate();
}

void MoverMissile::Describe(TypeInfo<MoverMissile>& t) {
  t.Base<MissileMover>();
}

}  // namespace sky
