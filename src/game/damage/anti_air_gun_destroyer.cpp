/*
 * Supplies the burning and death steps of an anti-aircraft gun, built from the shared destroyer
 * helpers and the UnitDestroyer base. Die forwards to DeadTruck, which is also callable by name.
 */
#include "game/damage/anti_air_gun_destroyer.h"

#include "game/damage/destroyer_parts.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void AntiAirGunDestroyer::Describe(TypeInfo<AntiAirGunDestroyer>& t) {
  t.Base<UnitDestroyer>()
      .Field("recvForce", &AntiAirGunDestroyer::recvForce)
      .Method("DeadTruck", &AntiAirGunDestroyer::DeadTruck);
}

void AntiAirGunDestroyer::SetBlame() {
  destroyer::SpawnAtPoints(blameParticle, blamePos);
  destroyer::Loosen(gameObject());
  destroyer::Burn(beChangedRenderer, destroyedTexture);
}

void AntiAirGunDestroyer::DeadTruck() {
  destroyer::SpawnAtPoints(destroyParticle, blamePos);
  // Removal is delayed, so these behaviours are switched off by type name now; otherwise the dead
  // gun would go on acting until then.
  destroyer::SwitchOff(&gameObject(), "AntiAirGunControl");
  destroyer::SwitchOff(&gameObject(), "DamageControl");
  destroyer::SwitchOffEach(sBullet, "ShootBullet");
  PayRewardOnce();
  Destroy(&gameObject(), kRemovalDelay);
}

}  // namespace sky
