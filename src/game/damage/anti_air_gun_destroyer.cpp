#include "game/damage/anti_air_gun_destroyer.h"

#include "game/damage/destroyer_parts.h"
#include "game/damage/enemy_health_bar.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void AntiAirGunDestroyer::Describe(TypeInfo<AntiAirGunDestroyer>& t) {
  t.Field("health", &AntiAirGunDestroyer::health)
      .Field("blameHealth", &AntiAirGunDestroyer::blameHealth)
      .Field("maxhealth", &AntiAirGunDestroyer::maxhealth)
      .Field("recvForce", &AntiAirGunDestroyer::recvForce)
      .Field("blamePos", &AntiAirGunDestroyer::blamePos)
      .Field("blameFlag", &AntiAirGunDestroyer::blameFlag)
      .Field("blameParticle", &AntiAirGunDestroyer::blameParticle)
      .Field("destroyParticle", &AntiAirGunDestroyer::destroyParticle)
      .Field("Reward", &AntiAirGunDestroyer::Reward)
      .Range(0)
      .Field("beChangedRenderer", &AntiAirGunDestroyer::beChangedRenderer)
      .Field("destroyedTexture", &AntiAirGunDestroyer::destroyedTexture)
      .Field("done", &AntiAirGunDestroyer::done)
      .Field("sBullet", &AntiAirGunDestroyer::sBullet)
      .Method("SetDamage", &AntiAirGunDestroyer::SetDamage)
      .Method("SetBlame", &AntiAirGunDestroyer::SetBlame)
      .Method("DeadTruck", &AntiAirGunDestroyer::DeadTruck);
}

enemyHealthBar* AntiAirGunDestroyer::Bar() const {
  return GetComponent<enemyHealthBar>();
}

void AntiAirGunDestroyer::Start() {
  destroyer::CheckContent(*this, blameParticle, beChangedRenderer, destroyedTexture);
  if (enemyHealthBar* bar = Bar()) bar->InitHealth(health);
}

void AntiAirGunDestroyer::SetDamage(int damage) {
  health -= static_cast<float>(damage);
  enemyHealthBar* bar = Bar();
  if (bar && bar->hat && maxhealth > 0) bar->hat->SetFillAmount(health / maxhealth);
  if (health < blameHealth && !blameFlag) {
    blameFlag = true;
    SetBlame();
  }
  if (health <= 0) DeadTruck();
  if (bar) bar->RecvHealthVal(health);
}

void AntiAirGunDestroyer::SetBlame() {
  destroyer::SpawnAtPoints(blameParticle, blamePos);
  destroyer::Loosen(gameObject());
  destroyer::Burn(beChangedRenderer, destroyedTexture);
}

void AntiAirGunDestroyer::DeadTruck() {
  destroyer::SpawnAtPoints(destroyParticle, blamePos);
  destroyer::SwitchOff(&gameObject(), "AntiAirGunControl");
  destroyer::SwitchOff(&gameObject(), "DamageControl");
  destroyer::SwitchOffEach(sBullet, "ShootBullet");
  if (!done) {
    done = true;
    destroyer::PayReward(gameObject(), Reward);
  }
  Destroy(&gameObject(), kRemovalDelay);
}

}  // namespace sky
