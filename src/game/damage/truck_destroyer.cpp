/*
 * Supplies the truck's and tank's two stages to UnitDestroyer, whose SetDamage decides when
 * SetBlame and Die run.
 */
#include "game/damage/truck_destroyer.h"

#include "game/damage/destroyer_parts.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void TruckDestroyer::Describe(TypeInfo<TruckDestroyer>& t) {
  t.Base<UnitDestroyer>()
      .Field("recvForce", &TruckDestroyer::recvForce)
      .Field("turret", &TruckDestroyer::turret)
      .Method("DeadTruck", &TruckDestroyer::DeadTruck);
}

void TruckDestroyer::SetBlame() {
  destroyer::SpawnAtPoints(blameParticle, blamePos);
  destroyer::SwitchOff(&gameObject(), "TruckBehaviours");
  destroyer::Loosen(gameObject());
  destroyer::Burn(beChangedRenderer, destroyedTexture);
}

void TruckDestroyer::DeadTruck() {
  // Spawned without a parent, so the explosions are not removed along with the unit.
  destroyer::SpawnAtPoints(destroyParticle, blamePos);
  destroyer::SwitchOffEach(sBullet, "ShootBullet");
  destroyer::SwitchOffEach(turret, "RotateTurret");
  destroyer::SwitchOff(&gameObject(), "TankBehaviour");
  // Hits during the removal delay run DeadTruck again and repeat the explosions, but not the
  // reward.
  PayRewardOnce();
  Destroy(&gameObject(), kRemovalDelay);
}

}  // namespace sky
