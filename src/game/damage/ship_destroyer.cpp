/*
 * Gives a ship its own burning, death and sinking on top of the damage handling in UnitDestroyer.
 * SetDamage in the base leads to SetBlame and, through Die, to DeadShip. DeadShip only raises
 * deadFlag; Update then lowers and rolls the hull frame by frame until it is removed.
 */
#include "game/damage/ship_destroyer.h"

#include "game/damage/destroyer_parts.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void ShipDestroyer::Describe(TypeInfo<ShipDestroyer>& t) {
  t.Base<UnitDestroyer>()
      .Field("turret", &ShipDestroyer::turret)
      .Field("deadFlag", &ShipDestroyer::deadFlag)
      .Field("myTransform", &ShipDestroyer::myTransform)
      .Method("DeadShip", &ShipDestroyer::DeadShip);
}

void ShipDestroyer::Start() {
  // The base reports content faults and fills the health bar; without this call a ship would do
  // neither.
  UnitDestroyer::Start();
  myTransform = &gameObject();
}

void ShipDestroyer::SetBlame() {
  destroyer::SpawnAtPoints(blameParticle, blamePos);
  destroyer::SwitchOff(&gameObject(), "PatrolMoveController");
  destroyer::Burn(beChangedRenderer, destroyedTexture);
}

void ShipDestroyer::DeadShip() {
  // These copies are parented to the hull so they go down with it, unlike the blame fires, which
  // stay where they were spawned.
  destroyer::SpawnAtPoints(destroyParticle, blamePos, &gameObject(), kExplosionLife);
  destroyer::SwitchOffEach(sBullet, "ShootBullet");
  destroyer::SwitchOffEach(turret, "RotateTurret");
  // Repeated here because death can come without a blame stage: with blameHealth 0, a hit that
  // leaves exactly 0 calls only Die.
  destroyer::SwitchOff(&gameObject(), "PatrolMoveController");
  PayRewardOnce();
  deadFlag = true;
}

void ShipDestroyer::Update() {
  if (!deadFlag) return;
  Transform& me = transform();
  const float dt = Time::deltaTime();
  Vec3 at = me.position();
  at.y -= kSinkSpeed * dt;
  me.SetPosition(at);
  // The axis is given in the ship's own frame with the components of its world forward.
  me.SetLocalRotation(me.localRotation() * Quat::AngleAxis(kRollSpeed * dt, me.forward()));
  // The end depends on height, not time: from height 0 the ship takes about 6.7 seconds.
  if (me.position().y < kGoneBelow) Destroy(&gameObject());
}

}  // namespace sky
