/*
 * Sets the removal timer once, then on each physics step either drives the body or follows its
 * path.
 */
#include "game/player/mover_bullet.h"

#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void MoverBullet::Start() {
  Destroy(&gameObject(), static_cast<float>(Lifetime));
}

void MoverBullet::FixedUpdate() {
  if (Rigidbody* body = GetComponent<Rigidbody>()) {
    if (RigidbodyProjectile) {
      body->SetVelocity(transform().forward() * Speed * Time::deltaTime());
    } else if (const Vec3 v = body->velocity(); v != Vec3::zero()) {
      // A zero velocity gives no direction to look along, so the nose then keeps its rotation.
      transform().SetRotation(Quat::LookRotation(v));
    }
  }
  // The limit is tested before the growth, so Speed can end above it: with SpeedMult 3 and
  // SpeedMax 80, 79 becomes 88.
  if (Speed < SpeedMax) Speed += SpeedMult * SpeedMult;
}

void MoverBullet::Describe(TypeInfo<MoverBullet>& t) {
  t.Base<WeaponBase>()
      .Field("Lifetime", &MoverBullet::Lifetime)
      .Field("Speed", &MoverBullet::Speed)
      .Field("SpeedMax", &MoverBullet::SpeedMax)
      .Field("SpeedMult", &MoverBullet::SpeedMult);
}

}  // namespace sky
